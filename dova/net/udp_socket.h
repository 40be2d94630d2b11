// UDPSocket: a non-blocking datagram socket
#ifndef DOVA_NET_UDP_SOCKET_H
#define DOVA_NET_UDP_SOCKET_H

#include <dova/net/basic_socket.h>

namespace dova {

/*!
  \brief a non-blocking datagram socket.

  Sends follow the port of the last datagram accepted from the peer's host,
  so a client reaches the port that the server answers from, until the
  client locks that port (lockPeer).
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
