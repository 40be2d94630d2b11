// UDPSocket: a non-blocking datagram socket
#include <dova/net/udp_socket.h>

namespace dova {

// Resolving the peer here makes receive drop datagrams from other hosts from the first read on.
// The socket is non-blocking, so receive returns 0 when nothing is waiting.
UDPSocket::UDPSocket( const char * hostname,
                      const int port )
{
    if ( ! open( BasicSocket::UDP )
         || ! bind( 0 )
         || ! setAddr( hostname, port )
         || setNonBlocking() == -1 )
    {
        this->close();
    }
}

// Without setAddr no peer is resolved, so receive accepts every sender and lockPeer returns false.
UDPSocket::UDPSocket( const int port )
{
    if ( ! open( BasicSocket::UDP )
         || ! bind( port )
         || setNonBlocking() == -1 )
    {
        this->close();
    }
}

int
UDPSocket::send( const void * data,
                 std::size_t len )
{
    return sendDatagramPacket( data, len );
}

int
UDPSocket::receive( void * buf,
                    std::size_t len )
{
    return receiveDatagramPacket( buf, len );
}

}  // namespace dova
