// UDPSocket: a non-blocking datagram socket
#ifndef DOVA_NET_UDP_SOCKET_H
#define DOVA_NET_UDP_SOCKET_H

#include <dova/net/basic_socket.h>

namespace dova {

/*!
  \brief a non-blocking datagram socket.

  Sends go to the peer given until the client takes the server's answer
  (lockPeer): from then on to the address and port it came from.
 */
class UDPSocket
    : public BasicSocket {
public:
    //! a socket on a free local port with hostname:port as its peer
    UDPSocket( const char * hostname,
               const int port );

    //! a socket bound to the given local port, without a peer
    explicit UDPSocket( const int port );

    int send( const void * data,
              std::size_t len ) override;

    int receive( void * buf,
                 std::size_t len ) override;
};

}  // namespace dova

#endif
