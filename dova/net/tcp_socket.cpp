// TCPSocket: a blocking stream connection to one peer
#include <dova/net/tcp_socket.h>

namespace dova {

// Opens a stream socket, binds it to a kernel-chosen local port (0), resolves the host and
// connects. If any step fails, the close below leaves fd() at -1. bind and setAddr already close
// on their own failure, and a second close does nothing.
TCPSocket::TCPSocket( const char * hostname,
                      const int port )
{
    if ( ! open( BasicSocket::TCP )
         || ! bind( 0 )
         || ! setAddr( hostname, port )
         || connectToPresetAddr() == -1 )
    {
        this->close();
    }
}

int
TCPSocket::connect()
{
    return connectToPresetAddr();
}

int
TCPSocket::send( const void * data,
                 std::size_t len )
{
    return sendStream( data, len );
}

int
TCPSocket::receive( void * buf,
                    std::size_t len )
{
    // A return of 0 also means the peer has closed the connection.
    return receiveStream( buf, len );
}

}  // namespace dova
