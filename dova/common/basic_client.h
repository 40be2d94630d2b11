// BasicClient: runs one agent over UDP with the server, or offline from a client log
#ifndef DOVA_COMMON_BASIC_CLIENT_H
#define DOVA_COMMON_BASIC_CLIENT_H

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>

namespace dova {

class SoccerAgent;
class UDPSocket;

/*!
  \brief runs one agent: over a UDP connection to the server (online) or by
  replaying an offline client log (offline).

  Online, the loop waits on the socket for at most the interval and calls the
  agent's message handler when a datagram from the server is waiting, or its
  time-out handler otherwise. The agent may let one wait span several
  intervals when it knows the time-outs between would do nothing. Every received message may be written to an
  offline client log, which a later offline run replays.
 */
class BasicClient {
public:
    enum ClientMode {
        ONLINE = 0,
        OFFLINE = 1,
    };

    //! the largest datagram read
    static constexpr std::size_t MAX_MESG = 8192;

private:
    ClientMode M_client_mode;
    std::shared_ptr< UDPSocket > M_socket;
    std::ifstream M_offline_in;
    std::ofstream M_offline_out;
    bool M_server_alive;
    long M_interval_msec;
    char M_receive_buffer[MAX_MESG + 1];
    std::string M_received_message;

    //! set when receiveMessage accepted a datagram during a message handler
    bool M_received_online;

    //! datagrams refused before the server answered the introduction
    std::size_t M_refused_count;

    //! the replayed log was read to its end
    bool M_offline_log_ended;

    //! the agent being run; it judges the answer to its introduction
    SoccerAgent * M_agent;

    std::string M_offline_in_path;
    //! lines read from the replayed log, empty ones included
    long M_offline_line;
    //! lines of the replayed log that were no server message
    long M_offline_bad_lines;
    long M_offline_first_bad_line;
    //! bad lines reported one by one; the rest are summed up at the end
    long M_offline_bad_reported;

    std::string M_offline_out_path;
    //! the log being written stopped being written (a full disk)
    bool M_offline_out_failed;

    BasicClient( const BasicClient & ) = delete;
    BasicClient & operator=( const BasicClient & ) = delete;

public:
    BasicClient();

    virtual ~BasicClient();

    //! runs the loop of the current mode, then the agent's exit handler
    void run( SoccerAgent * agent );

    bool connectTo( const char * hostname,
                    const int port,
                    const long & interval_msec );

    void setServerAlive( const bool alive )
    {
        M_server_alive = alive;
    }

    bool isServerAlive() const
    {
        return M_server_alive;
    }

    void setClientMode( const ClientMode mode )
    {
        M_client_mode = mode;
    }

    ClientMode clientMode() const
    {
        return M_client_mode;
    }

    //! the wait's time-out; values below 10 are refused
    void setIntervalMSec( const long & interval_msec );

    long intervalMSec() const
    {
        return M_interval_msec;
    }

    //! messages always travel as plain text; returns 0
    int setCompressionLevel( const int level );

    //! sends msg with its terminating NUL as one datagram (offline: nothing);
    //! a test's client may also keep what is sent
    virtual int sendText( const char * msg );

    //! reads one datagram (online) or one non-empty line (offline)
    int receiveMessage();

    //! the last message received or replayed
    const std::string & message() const
    {
        return M_received_message;
    }

    /*!
      \brief datagrams refused as not the server's: from another host;
      before the server answered the introduction, anything but that answer
      (as the agent judges it) or an error from the port the introduction
      went to; afterwards, anything from another address or port than the
      answer's.
     */
    std::size_t droppedCount() const;

    bool openOfflineLog( const std::string & filepath );

    /*!
      \brief the replay read the whole log. A replay that stopped before
      (a failed start, a file that could not be written) did not.
     */
    bool offlineLogEnded() const
    {
        return M_offline_log_ended;
    }

    //! marks a decision in the offline log being written
    void writeThinkMark();

    /*!
      \brief the offline log being written could not be written (a full
      disk). It was reported once and dropped; the run goes on without it.
     */
    bool offlineLogWriteFailed() const
    {
        return M_offline_out_failed;
    }

    //! lines of the replayed log skipped as no server message
    long offlineLinesSkipped() const
    {
        return M_offline_bad_lines;
    }

    //! the path of the log opened last for replay
    const std::string & offlineLogPath() const
    {
        return M_offline_in_path;
    }

private:
    void runOnline( SoccerAgent * agent );
    void runOffline( SoccerAgent * agent );

    int receiveOfflineMessage();
    void skipOfflineLine( const char * fault,
                          const bool cut );

    //! writes line and a newline to the offline log being written
    void writeOfflineLog( const std::string & line,
                          const bool flush );
    //! reports and drops the offline log being written when it failed
    void checkOfflineLog();
};

}  // namespace dova

#endif
