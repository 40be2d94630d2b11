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

private:
    bool M_help_requested;

public:
    SoccerAgent()
        : M_client( nullptr ),
          M_help_requested( false )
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

    /*!
      \brief the command line asked for the help. init then prints it and
      fails, yet nothing went wrong: the program ends with success.
     */
    bool helpRequested() const
    {
        return M_help_requested;
    }

    //! a whole "(init ...)" or "(reconnect ...)"
    static bool isWholeIntroductionReply( const char * msg );

protected:
    //! configure calls it when it printed the help instead of starting
    void setHelpRequested()
    {
        M_help_requested = true;
    }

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

    /*!
      \brief a wait was cut short by a signal, or a long wait woke up on
      its way (it does so at least every half second). An agent that was
      asked to stop does so here (its goodbye, the server marked dead) and
      returns true; the run then ends.
     */
    virtual bool handleStopRequest()
    {
        return false;
    }

    /*!
      \brief how many intervals the next wait may last.

      An agent that knows the coming time-outs would do nothing but count
      answers more than 1: the client then sleeps through them in one wait
      and calls handleTimeout only at the last, with the count and the
      waited time they add up to. A message or a signal ends the wait early.
      \param timeout_count consecutive time-outs so far
      \param waited_msec the time they waited
     */
    virtual int intervalsToWait( const int timeout_count,
                                 const long waited_msec ) const
    {
        (void)timeout_count;
        (void)waited_msec;
        return 1;
    }

    /*!
      \brief whether msg is the server's whole answer to the introduction
      (init or reconnect) this agent sent. The client then talks only to
      where it came from; until then it takes nothing else but an error.
      By default any whole "(init ...)" or "(reconnect ...)".
     */
    virtual bool isIntroductionAnswer( const char * msg ) const
    {
        return isWholeIntroductionReply( msg );
    }
};

}  // namespace dova

#endif
