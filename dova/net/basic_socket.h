// BasicSocket: an IPv4 socket descriptor with its peer address
#ifndef DOVA_NET_BASIC_SOCKET_H
#define DOVA_NET_BASIC_SOCKET_H

#include <cstddef>
#include <memory>

namespace dova {

struct AddrImpl;

/*!
  \brief an IPv4 socket descriptor with its peer address.

  Datagram sockets talk to one peer: once a host has been resolved, only
  datagrams from that host are accepted (from its address, or, for a host
  on a loopback address, from any loopback address: the same machine).
  Sends go to the address and port given until the caller takes the sender
  of an accepted datagram as the peer (lockPeer); from then on they go
  there, and only datagrams from that address and port count.
 */
class BasicSocket {
public:
    enum SocketType {
        UDP = 0,
        TCP = 1,
    };

private:
    int M_fd;
    std::unique_ptr< AddrImpl > M_addr;
    std::size_t M_dropped_count;

    BasicSocket( const BasicSocket & ) = delete;
    BasicSocket & operator=( const BasicSocket & ) = delete;

protected:
    BasicSocket();

public:
    virtual ~BasicSocket();

    virtual int send( const void * data,
                      std::size_t len )
        = 0;

    virtual int receive( void * buf,
                         std::size_t len )
        = 0;

    //! the descriptor, -1 when no socket is open
    int fd() const
    {
        return M_fd;
    }

    int close();

    /*!
      \brief from now on talks only to the address and port the last
      accepted datagram came from: sends go there and datagrams from
      anywhere else are dropped. False when no datagram has been accepted
      yet or the peer is locked.
     */
    bool lockPeer();

    //! the peer has been locked
    bool isPeerLocked() const;

    /*!
      \brief the last datagram accepted came from the port the peer was
      given, at the address given or at the one the peer's host answers
      from: for a host on a loopback address, the address this machine's
      datagrams to it come from (where a server there bound to all its
      addresses answers from), otherwise the address given.
     */
    bool fromPeerPort() const;

    //! datagrams refused because they came from another host or port than the peer
    std::size_t droppedCount() const
    {
        return M_dropped_count;
    }

protected:
    bool open( const SocketType type );
    bool bind( const int port );
    bool setAddr( const char * hostname,
                  const int port );
    int setNonBlocking();
    int connectToPresetAddr();

    int sendDatagramPacket( const void * data,
                            std::size_t len );
    int receiveDatagramPacket( void * buf,
                               std::size_t len );

    int sendStream( const void * data,
                    std::size_t len );
    int receiveStream( void * buf,
                       std::size_t len );
};

}  // namespace dova

#endif
