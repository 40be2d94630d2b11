// LocalStranger: a datagram socket on a loopback address that is not the server
#ifndef DOVA_TESTS_SUPPORT_LOCAL_STRANGER_H
#define DOVA_TESTS_SUPPORT_LOCAL_STRANGER_H

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace dova_test {

/*!
  \brief another socket on the server's host, standing for whoever can
  reach a client's port there: it sends texts with their NUL and counts
  what reaches it. It sits on 127.0.0.1 and a free port unless told another
  loopback address and port (say, the server's port number).
 */
class LocalStranger {
public:
    explicit LocalStranger( const char * address = "127.0.0.1",
                            const int port = 0 )
        : M_fd( ::socket( AF_INET, SOCK_DGRAM, 0 ) )
    {
        struct sockaddr_in a = loopback( port, address );
        EXPECT_EQ( ::bind( M_fd, reinterpret_cast< sockaddr * >( &a ), sizeof( a ) ), 0 )
            << address << ":" << port << ": " << std::strerror( errno );
    }

    ~LocalStranger() { ::close( M_fd ); }

    LocalStranger( const LocalStranger & ) = delete;
    LocalStranger & operator=( const LocalStranger & ) = delete;

    void sendTo( int port,
                 const std::string & text ) const
    {
        EXPECT_TRUE( trySendTo( port, text ) ) << text;
    }

    //! false when the datagram could not be sent whole
    bool trySendTo( int port,
                    const std::string & text ) const
    {
        struct sockaddr_in a = loopback( port );
        return ::sendto( M_fd, text.c_str(), text.size() + 1, 0, reinterpret_cast< sockaddr * >( &a ), sizeof( a ) )
               == static_cast< ssize_t >( text.size() + 1 );
    }

    //! how many datagrams have reached the stranger since the last call
    int received() const
    {
        int n = 0;
        char buf[256];
        while ( ::recv( M_fd, buf, sizeof( buf ), MSG_DONTWAIT ) >= 0 ) ++n;
        return n;
    }

private:
    int M_fd;

    static struct sockaddr_in loopback( int port,
                                        const char * address = "127.0.0.1" )
    {
        struct sockaddr_in a;
        std::memset( &a, 0, sizeof( a ) );
        a.sin_family = AF_INET;
        a.sin_port = htons( static_cast< uint16_t >( port ) );
        EXPECT_EQ( ::inet_pton( AF_INET, address, &a.sin_addr ), 1 ) << address;
        return a;
    }
};

}  // namespace dova_test

#endif
