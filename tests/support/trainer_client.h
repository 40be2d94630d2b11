// TrainerClient: a trainer connection to a real server, reading the full-field view
#ifndef DOVA_TESTS_SUPPORT_TRAINER_CLIENT_H
#define DOVA_TESTS_SUPPORT_TRAINER_CLIENT_H

#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace dova_test {

//! one moving object as the server's trainer sees it
struct GlobalObject {
    double x = 0.0;
    double y = 0.0;
    double vx = 0.0;
    double vy = 0.0;
};

//! one player as the server's trainer sees it (angles in degrees)
struct GlobalPlayer
    : public GlobalObject {
    std::string team;
    int unum = 0;
    bool goalie = false;
    double body = 0.0;
    double neck = 0.0;  //!< relative to the body
};

//! the whole field at one cycle, from "(see_global ...)" or "(ok look ...)"
struct GlobalState {
    long time = -1;
    GlobalObject ball;
    std::vector< GlobalPlayer > players;

    //! the player or null
    const GlobalPlayer * player( const std::string & team,
                                 int unum ) const;
};

/*!
  \brief parses "(see_global T ...)" or "(ok look T ...)" (the trainer's
  forms of protocol 7 and later). False on anything else or a malformed
  object.
 */
bool parse_global_state( const std::string & message,
                         GlobalState * state );

/*!
  \brief a small trainer for tests: connects to the server's trainer port
  of 127.0.0.1 and sets up situations.

  Every call works on the calling thread and reads the socket only inside
  the calls. Messages that arrive while a call waits are not lost: the
  latest see_global is kept (latest()), "(think)" messages are counted
  (the synch-mode step, see waitThink()), everything else is queued
  (takeOthers()).

  The server accepts a trainer only when started with "server::coach=true"
  or "server::coach_w_referee=true".

  Commands that the server confirms ("(ok move)", ...) wait for the reply
  and return false on an "(error ...)" reply or a time-out; lastError()
  says which.

      dova_test::TrainerClient trainer( server.coachPort() );
      ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
      trainer.eyeOn();
      trainer.moveBall( 0.0, 0.0 );
      trainer.movePlayer( "left", 1, -10.0, 0.0, 0.0 );
      trainer.changeMode( "play_on" );
 */
class TrainerClient {
public:
    using Millis = std::chrono::milliseconds;
    static constexpr Millis DEFAULT_WAIT{ 3000 };

    explicit TrainerClient( int coach_port,
                            int version = 14 );
    ~TrainerClient();

    TrainerClient( const TrainerClient & ) = delete;
    TrainerClient & operator=( const TrainerClient & ) = delete;

    //! "(init (version V))" and waits for "(init ok)"
    bool connect( Millis timeout = DEFAULT_WAIT );

    //! sends text (with its NUL) as it is; no reply awaited
    bool send( const std::string & text );

    /*!
      Sends command and waits for the reply that begins with
      "(ok " + name; false on "(error ...)", "(warning ...)" or time-out.
     */
    bool request( const std::string & command,
                  const std::string & name,
                  Millis timeout = DEFAULT_WAIT );

    bool moveBall( double x,
                   double y,
                   double vx = 0.0,
                   double vy = 0.0 );

    //! moves a player of the named team; body in degrees, velocity optional
    bool movePlayer( const std::string & team,
                     int unum,
                     double x,
                     double y,
                     double body,
                     double vx = 0.0,
                     double vy = 0.0 );

    bool changeMode( const std::string & mode );
    bool start();
    bool recover();
    bool earOn();
    bool eyeOn();
    bool eyeOff();

    //! "(look)": the state now
    bool look( GlobalState * state,
               Millis timeout = DEFAULT_WAIT );

    /*!
      Waits for a see_global newer than the time given (-1: any new one)
      and returns it.
     */
    bool waitSeeGlobal( GlobalState * state,
                        long newer_than = -1,
                        Millis timeout = DEFAULT_WAIT );

    //! the latest see_global received (time -1 before the first)
    const GlobalState & latest() const { return M_latest; }

    /*!
      Synch mode with the eye on: the server sends "(think)" once per cycle
      and waits for "(done)" before the next. Waits for an unanswered
      "(think)" and consumes it; false on time-out.
     */
    bool waitThink( Millis timeout = DEFAULT_WAIT );

    //! "(done)"
    bool done();

    //! one synch-mode cycle: waitThink() then done()
    bool step( Millis timeout = DEFAULT_WAIT );

    //! messages that were neither replies nor see_global nor think
    std::vector< std::string > takeOthers();

    const std::string & lastError() const { return M_error; }

private:
    int M_fd;
    int M_server_port;
    int M_version;
    int M_pending_think;
    GlobalState M_latest;
    std::deque< std::string > M_replies;
    std::vector< std::string > M_others;
    std::string M_error;

    //! reads one datagram within the timeout and files it; false on time-out
    bool receiveOne( Millis timeout );
    void file( const std::string & message );
    //! waits for a reply beginning with one of the prefixes
    bool waitReply( const std::vector< std::string > & prefixes,
                    std::string * reply,
                    Millis timeout );
};

}  // namespace dova_test

#endif
