// StandInServer: a loopback UDP peer that talks to clients like the simulator server
#ifndef DOVA_TESTS_SUPPORT_STAND_IN_SERVER_H
#define DOVA_TESTS_SUPPORT_STAND_IN_SERVER_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dova_test {

/*!
  \brief a loopback UDP peer that talks to clients the way the simulator
  server does.

  A client's first datagram goes to port(); from then on the stand-in talks
  to that client from a port of its own (replyPort()), as the real server
  does, and the client is expected to follow. Every datagram a client sends
  is recorded. Datagrams the stand-in sends are texts with their terminating
  NUL, either scripted as answers (replyTo) or sent on demand (send).

  A thread serves the sockets; every operation may be called from any thread,
  e.g. from an agent's handlers while the client loop runs.

  Clients are numbered 0, 1, ... in the order of their first datagram.
 */
class StandInServer {
public:
    struct Datagram {
        std::string text;  //!< the bytes up to the first NUL
        std::size_t size;  //!< the byte count received
        int server_port;  //!< the stand-in's port it arrived at
    };

    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds DEFAULT_WAIT{ 3000 };

    /*!
      Listens on 127.0.0.1:port; port 0 takes a free one (see port()). The
      clients' own ports are on reply_address, another loopback address
      standing for another address of the server's host.
     */
    explicit StandInServer( int port = 0,
                            const std::string & reply_address = "127.0.0.1" );
    ~StandInServer();

    StandInServer( const StandInServer & ) = delete;
    StandInServer & operator=( const StandInServer & ) = delete;

    //! false when the listening socket could not be made
    bool isOpen() const { return M_listen_fd != -1; }

    //! the port a client sends its first datagram to
    int port() const { return M_port; }

    /*!
      Answers every datagram whose text begins with prefix with the given
      texts, in order, from the sending client's own port. Rules are tried
      in the order added; the first match answers.
     */
    void replyTo( const std::string & prefix,
                  std::vector< std::string > replies );

    /*!
      Answers every datagram whose text begins with prefix with the error
      from port(), as the server refuses an init or reconnect.
     */
    void refuse( const std::string & prefix,
                 const std::string & error );

    //! sends text and a terminating NUL to a client from its own port
    bool send( std::size_t client,
               const std::string & text );

    //! sends text and a terminating NUL to a client from port()
    bool sendFromPublicPort( std::size_t client,
                             const std::string & text );

    //! sends the bytes as they are (no NUL added)
    bool sendBytes( std::size_t client,
                    const std::string & bytes );

    std::size_t clientCount() const;

    //! the client's own (local) port, 0 for an unknown client
    int clientPort( std::size_t client ) const;

    //! the stand-in's port that serves this client, 0 for an unknown client
    int replyPort( std::size_t client ) const;

    //! everything the client sent, in arrival order
    std::vector< Datagram > received( std::size_t client ) const;

    //! the texts of received(client)
    std::vector< std::string > receivedTexts( std::size_t client ) const;

    //! waits until at least n clients have spoken; false on time-out
    bool waitForClients( std::size_t n,
                         std::chrono::milliseconds timeout = DEFAULT_WAIT ) const;

    /*!
      Waits until the client has sent at least n datagrams; false on time-out.
      When it returns true, the scripted answers to those datagrams have
      been sent already.
     */
    bool waitForDatagrams( std::size_t client,
                           std::size_t n,
                           std::chrono::milliseconds timeout = DEFAULT_WAIT ) const;

private:
    struct Client;
    struct Rule {
        std::string prefix;
        std::vector< std::string > replies;
        bool from_public_port;
    };

    int M_listen_fd;
    int M_port;
    std::string M_reply_address;
    int M_wake_fd[2];  //!< a pipe that stops the serving thread

    mutable std::mutex M_mutex;
    mutable std::condition_variable M_changed;
    std::vector< std::unique_ptr< Client > > M_clients;
    std::vector< Rule > M_rules;

    std::thread M_thread;

    void serve();
    void readFrom( int fd,
                   int server_port );
    bool sendTo( const Client & c,
                 const std::string & bytes,
                 bool from_public_port = false ) const;
};

}  // namespace dova_test

#endif
