// TCPSocket: a blocking stream connection to one peer
#ifndef DOVA_NET_TCP_SOCKET_H
#define DOVA_NET_TCP_SOCKET_H

#include <dova/net/basic_socket.h>

namespace dova {

/*!
  \brief a blocking stream connection to one peer.
 */
class TCPSocket
    : public BasicSocket {
public:
    TCPSocket( const char * hostname,
               const int port );

    //! connects again to the peer given at construction
    int connect();

    int send( const void * data,
              std::size_t len ) override;

    int receive( void * buf,
                 std::size_t len ) override;
};

}  // namespace dova

#endif
