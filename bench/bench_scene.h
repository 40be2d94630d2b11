// bench_scene: an offline player agent that takes a fullstate scene, for the decision benchmarks
#ifndef BENCH_BENCH_SCENE_H
#define BENCH_BENCH_SCENE_H

#include <dova/common/basic_client.h>
#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <string>

namespace bench_scene {

//! the sense_body of cycle: standing, full stamina, neck straight
std::string sense_body( const long cycle );

//! one player of a fullstate facing body, moving at vel_x along x;
//! number 1 is the goalie
std::string player( const char side,
                    const int unum,
                    const double x,
                    const double y,
                    const double body = 0.0,
                    const double vel_x = 0.0 );

//! our players in their shape before kick-off, 1 to 11
extern const double OUR_SHAPE[11][2];

/*!
  \brief a play-on fullstate of cycle 10 with the ball at rest at (bx, by)
  and every player facing body, moving at vel_x along x: ours from their
  table shifted along x by ours_dx, theirs by theirs_dx, the goalies left
  in place
 */
std::string fullstate( const double bx,
                       const double by,
                       const double ( &ours )[11][2],
                       const double ours_dx,
                       const double ( &theirs )[11][2],
                       const double theirs_dx,
                       const double body = 0.0,
                       const double vel_x = 0.0 );

//! the offline client, a base of the agent so that it outlives it
struct OfflineClient {
    dova::BasicClient M_offline_client;
};

/*!
  \brief a player agent of the left team run offline with its clock
  stopped: it decides nothing itself, the benchmark runs the behaviour.
 */
class Agent
    : private OfflineClient,
      public dova::PlayerAgent {
public:
    /*!
      \brief starts the agent as our player self_unum; on failure the
      benchmark is skipped with the reason
     */
    bool start( benchmark::State & state,
                const int self_unum );

    //! one cycle: the sense_body of cycle, the fullstate and the decision point
    void see( const long cycle,
              const std::string & fullstate );

    /*!
      \brief start and see the fullstate in cycle 10; with need_ball the
      ball must be kickable, else the benchmark is skipped
     */
    bool take( benchmark::State & state,
               const int self_unum,
               const std::string & fullstate,
               const bool need_ball = false );

protected:
    void decide() override {}
};

}  // namespace bench_scene

#endif
