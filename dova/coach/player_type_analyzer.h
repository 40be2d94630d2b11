// Finds the heterogeneous types of opponents that changed, by elimination.
#ifndef DOVA_COACH_PLAYER_TYPE_ANALYZER_H
#define DOVA_COACH_PLAYER_TYPE_ANALYZER_H

#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {

class CoachPlayerObject;
class GlobalWorldModel;

/*!
  \brief rules out, each cycle of normal play, every player type that cannot
  explain an opponent's observed motion; one type left is the opponent's.

  Only opponents that were reset (a change message arrived) are analysed;
  the others keep the default type.
*/
class PlayerTypeAnalyzer {
public:
    struct Data {
        bool M_turned;
        bool M_kicked;
        bool M_tackling;
        bool M_ignored;  //!< moved by the referee or far outside the field
        bool M_collided;
        bool M_maybe_kick;
        Vector2D M_pos;
        Vector2D M_vel;
        double M_body;  //!< -360: not known
        std::vector<int> M_invalid_flags;  //!< 1: that type is ruled out
        int M_type;  //!< -1 while analysed

        Data();

        //! all types possible again, the type under analysis
        void reset();
        //! all types possible, the default type
        void setDefault();
    };

private:
    const GlobalWorldModel & M_world;
    GameTime M_updated_time;
    int M_playmode;
    Vector2D M_prev_ball_pos;
    Vector2D M_prev_ball_vel;
    Data M_teammate_data[11];
    Data M_opponent_data[11];
    std::vector<int> M_used_count;

public:
    explicit PlayerTypeAnalyzer( const GlobalWorldModel & world );

    PlayerTypeAnalyzer( const PlayerTypeAnalyzer & ) = delete;
    PlayerTypeAnalyzer & operator=( const PlayerTypeAnalyzer & ) = delete;

    //! after each see update of the world model
    void update();

    //! restarts the analysis of opponent unum
    void reset( const int unum );

    //! the opponent's type, -1 while analysed
    int playerTypeId( const int unum ) const;

    const Data & opponentData( const int unum ) const { return M_opponent_data[unum - 1]; }
    const std::vector<int> & usedCount() const { return M_used_count; }

private:
    const std::vector<const CoachPlayerObject *> & ourPlayers() const;
    const std::vector<const CoachPlayerObject *> & theirPlayers() const;

    void analyze();
    void checkTurned();
    void checkTackling();
    void checkMovedByReferee();
    void checkCollisions();
    void checkKick();
    void checkDecay();
    void checkDash();
    void checkTurnMoment();
    void determine();
    void saveLastState();
};

}  // namespace dova

#endif
