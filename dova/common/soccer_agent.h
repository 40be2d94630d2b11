// SoccerAgent: the abstract agent that a BasicClient drives
#ifndef DOVA_COMMON_SOCCER_AGENT_H
#define DOVA_COMMON_SOCCER_AGENT_H

namespace dova {

class BasicClient;
class CmdLineParser;

/*!
  \brief the abstract agent that a BasicClient drives.

  The player, coach and trainer agents derive from it. The client calls the
  handlers; an agent only supplies them and reads its options in configure.
 */
class SoccerAgent {
private:
    friend class BasicClient;

protected:
    BasicClient * M_client;  //!< not owned; set by init

public:
    SoccerAgent()
        : M_client( nullptr )
    {}

    virtual ~SoccerAgent()
    {}

    /*!
      \brief prints the library banner, keeps the client and reads the
      command line through configure.
      \return false when configure failed; the client is then marked dead
     */
    bool init( BasicClient * client,
               int argc,
               const char * const * argv );

protected:
    //! registers the agent's option groups with the parser and reads them
    virtual bool configure( CmdLineParser & cmd_parser ) = 0;

    //! online start: must connect the client and send the first command
    virtual bool handleStart() = 0;

    //! offline start: must open the log for replay and set the client alive
    virtual bool handleStartOffline()
    {
        return true;
    }

    //! a datagram is waiting: drain the client with receiveMessage
    virtual void handleMessage() = 0;

    //! one pass of the replay: read and handle one line
    virtual void handleMessageOffline()
    {}

    //! a wait ended without a datagram
    virtual void handleTimeout( const int timeout_count,
                                const int waited_msec )
        = 0;

    //! the run ends; may be called twice
    virtual void handleExit() = 0;
};

}  // namespace dova

#endif
