// InterceptTable: who reaches the ball first, and the self's ways to it
#ifndef DOVA_PLAYER_INTERCEPT_TABLE_H
#define DOVA_PLAYER_INTERCEPT_TABLE_H

#include <dova/player/self_intercept_v13.h>
#include <dova/player/player_object.h>

#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/soccer_math.h>
#include <dova/geom/vector_2d.h>

#include <cmath>
#include <vector>

namespace dova {

class PlayerType;

/*!
  \brief what the interception prediction reads of the world model in one
  cycle.

  The world model fills it just before the decision from its self, ball,
  play mode and sorted player containers; the player lists it points at
  must stay valid until the table's next update.
*/
struct InterceptWorld {
    typedef std::vector< PlayerObject * > PlayerPtrs;

    struct Self {
        int unum = -1;
        bool goalie = false;
        bool pos_valid = false;  //!< position count below the self threshold
        bool kickable = false;
        Vector2D pos = Vector2D( 0.0, 0.0 );
        Vector2D vel = Vector2D( 0.0, 0.0 );
        double body = 0.0;  //!< degrees
        const PlayerType * type = nullptr;
        StaminaModel stamina;
    };

    struct Ball {
        bool pos_valid = false;  //!< position count below ball_pos_count_thr
        Vector2D pos = Vector2D( 0.0, 0.0 );
        Vector2D vel = Vector2D( 0.0, 0.0 );
        int pos_count = 1000;
        int seen_pos_count = 1000;
        double dist_from_self = 1000.0;
    };

    GameTime time;
    GameMode::Type game_mode = GameMode::BeforeKickOff;
    int our_side = 0;
    int last_kicker_side = 0;

    Self self;
    Ball ball;

    bool exist_kickable_teammate = false;
    bool exist_kickable_opponent = false;

    // sorted by distance; the opponent lists also hold unknown-side players
    const PlayerPtrs * teammates_from_self = nullptr;
    const PlayerPtrs * opponents_from_self = nullptr;
    const PlayerPtrs * teammates_from_ball = nullptr;
    const PlayerPtrs * opponents_from_ball = nullptr;

    //! the ball's position after n cycles without a kick
    Vector2D ballInertiaPoint( const int n,
                               const double & decay ) const
    {
        if ( n <= 0 )
        {
            return ball.pos;
        }
        return inertia_point_after( ball.pos, ball.vel, n, decay );
    }
};

/*!
  \brief who reaches the ball first, refreshed once per cycle: the self
  with all its ways to the ball, the two fastest teammates and opponents,
  and our goalie. 1000 means not reachable; 0 a player who can kick now.
*/
class InterceptTable {
private:
    InterceptWorld M_world;  //!< of the last update

    GameTime M_update_time;

    std::vector< Vector2D > M_ball_cache;  //!< entry n: the ball after n cycles

    int M_self_reach_cycle;
    int M_self_exhausted_reach_cycle;
    int M_teammate_reach_cycle;
    int M_second_teammate_reach_cycle;
    int M_goalie_reach_cycle;
    int M_opponent_reach_cycle;
    int M_second_opponent_reach_cycle;

    const PlayerObject * M_fastest_teammate;
    const PlayerObject * M_second_teammate;
    const PlayerObject * M_fastest_opponent;
    const PlayerObject * M_second_opponent;

    std::vector< InterceptSolution > M_self_solutions;  //!< sorted

    InterceptTable( const InterceptTable & ) = delete;
    InterceptTable & operator=( const InterceptTable & ) = delete;

public:
    InterceptTable();

    //! refresh for the world's time; a second call for the same time only keeps the world
    void update( const InterceptWorld & world );

    //! a heard report; the cycle is already the heard value minus 1
    void hearTeammate( const int unum,
                       const int cycle );
    void hearOpponent( const int unum,
                       const int cycle );

    bool isSelfFastestPlayer() const;
    bool isOurTeamBallPossessor() const;

    //! every answer back to "not reachable"
    void clear();

    int selfReachCycle() const { return M_self_reach_cycle; }
    int selfExhaustReachCycle() const { return M_self_exhausted_reach_cycle; }
    int teammateReachCycle() const { return M_teammate_reach_cycle; }
    int secondTeammateReachCycle() const { return M_second_teammate_reach_cycle; }
    int goalieReachCycle() const { return M_goalie_reach_cycle; }
    int opponentReachCycle() const { return M_opponent_reach_cycle; }
    int secondOpponentReachCycle() const { return M_second_opponent_reach_cycle; }

    const PlayerObject * fastestTeammate() const { return M_fastest_teammate; }
    const PlayerObject * secondTeammate() const { return M_second_teammate; }
    const PlayerObject * fastestOpponent() const { return M_fastest_opponent; }
    const PlayerObject * secondOpponent() const { return M_second_opponent; }

    const std::vector< InterceptSolution > & selfSolutions() const { return M_self_solutions; }
    const std::vector< Vector2D > & ballCache() const { return M_ball_cache; }

private:
    void createBallCache();
    void predictSelf();
    void predictOpponents();
    void predictTeammates();

    //! what one side's prediction writes; kept beside the prediction
    struct SideTexts;
    static const SideTexts OPPONENT_TEXTS;
    static const SideTexts TEAMMATE_TEXTS;

    //! the fastest and second fastest of one side; goalie_cycle, when given, takes the goalie's apart
    void predictPlayers( const InterceptWorld::PlayerPtrs & players,
                         const bool exist_kickable,
                         const SideTexts & texts,
                         int * goalie_cycle,
                         const PlayerObject *& fastest_player,
                         int & fastest_cycle,
                         const PlayerObject *& second_player,
                         int & second_cycle );
};

}  // namespace dova

#endif
