// GameMode: the referee's play mode, the side it favours and the score
#ifndef DOVA_COMMON_GAME_MODE_H
#define DOVA_COMMON_GAME_MODE_H

#include <dova/common/game_time.h>

#include <iosfwd>
#include <string_view>
#include <utility>

namespace dova {

/*!
  \brief the referee's play mode: its kind, the side it favours, the
  announced score and the time of the last change.
*/
class GameMode {
public:
    enum Type {
        BeforeKickOff,  // 0
        TimeOver,
        PlayOn,
        KickOff,
        KickIn,
        FreeKick,  // 5
        CornerKick,
        GoalKick,
        AfterGoal,
        OffSide,
        PenaltyKick,  // 10
        FirstHalfOver,
        Pause,
        HumanJudge,
        FoulCharge,
        FoulPush,  // 15
        FoulMultipleAttack,
        FoulBallOut,
        BackPass,
        FreeKickFault,
        CatchFault,  // 20
        IndirectFreeKick,
        PenaltySetup,
        PenaltyReady,
        PenaltyTaken,
        PenaltyMiss,  // 25
        PenaltyScore,
        PenaltyOnfield,
        PenaltyFoul,
        GoalieCatchBall,
        TimeExtended,  // 30
        ModeUnknown,
    };

    //! type and favoured side (1 left, -1 right, 0 neutral)
    using Pair = std::pair< Type, int >;

private:
    GameTime M_time;
    Type M_type;
    int M_side;
    int M_score_left;
    int M_score_right;

public:
    GameMode();

    const GameTime & time() const { return M_time; }
    Type type() const { return M_type; }
    int side() const { return M_side; }
    int scoreLeft() const { return M_score_left; }
    int scoreRight() const { return M_score_right; }

    /*!
      \brief looks a referee or server play-mode text up. A goal text
      ("goal_l_3") also stores the announced score. An unknown text gives
      ModeUnknown, neutral.
    */
    Pair parse( std::string_view mode_str );

    /*!
      \brief applies a play-mode text at the current time.
      \return false when the text names no play mode; nothing changes then.
    */
    bool update( std::string_view mode_str,
                 const GameTime & current );

    bool isServerCycleStoppedMode() const;

    bool isGameOver() const
    {
        return M_type == TimeOver;
    }

    bool isPenaltyKickMode() const
    {
        return PenaltySetup <= M_type && M_type <= PenaltyFoul;
    }

    //! ask about the opponents' set play by passing their side
    bool isOurSetPlay( const int our_side ) const;

    //! the simulator server's numeric id of this mode
    int serverPlayModeIndex() const;

    //! writes time, mode and side on one line, then flushes
    std::ostream & print( std::ostream & os ) const;
};

}  // namespace dova

#endif
