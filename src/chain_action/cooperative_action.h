// CooperativeAction: one step of an action chain, what one of our players does next
#ifndef CHAIN_ACTION_COOPERATIVE_ACTION_H
#define CHAIN_ACTION_COOPERATIVE_ACTION_H

#include <dova/geom/vector_2d.h>

#include <memory>

namespace dova {
class WorldModel;
}

class PredictState;

/*!
  \brief one step of an action chain: what one of our players does with the
  ball next. A plain value; the subclasses only fix the category and a few
  fields in their constructors.

  Actions are made on the heap, shared as pointers to constant objects and
  never changed once they are part of a chain. The description always
  points at a string literal; the evaluator and the executor compare some
  of them as whole strings.
 */
class CooperativeAction {
public:
    typedef std::shared_ptr< CooperativeAction > Ptr;
    typedef std::shared_ptr< const CooperativeAction > ConstPtr;

    enum ActionCategory {
        Hold = 0,
        Dribble = 1,
        Pass = 2,
        Shoot = 3,
        Clear = 4,
        Move = 5,
        NoAction = 6,
    };

private:
    ActionCategory M_category;
    int M_index;

    int M_player_unum;
    int M_target_player_unum;
    dova::Vector2D M_target_point;

    double M_first_ball_speed;
    double M_first_turn_moment;
    double M_first_dash_power;
    double M_first_dash_angle;

    int M_duration_step;
    int M_kick_count;
    int M_turn_count;
    int M_dash_count;

    bool M_final_action;

    const char * M_description;

public:
    CooperativeAction( const ActionCategory & category,
                       const int player_unum,
                       const dova::Vector2D & target_point,
                       const int duration_step,
                       const char * description );
    virtual ~CooperativeAction() = default;

    ActionCategory category() const { return M_category; }
    int index() const { return M_index; }
    int playerUnum() const { return M_player_unum; }
    int targetPlayerUnum() const { return M_target_player_unum; }
    const dova::Vector2D & targetPoint() const { return M_target_point; }
    double firstBallSpeed() const { return M_first_ball_speed; }
    double firstTurnMoment() const { return M_first_turn_moment; }
    double firstDashPower() const { return M_first_dash_power; }
    double firstDashAngle() const { return M_first_dash_angle; }
    int durationStep() const { return M_duration_step; }
    int kickCount() const { return M_kick_count; }
    int turnCount() const { return M_turn_count; }
    int dashCount() const { return M_dash_count; }
    bool isFinalAction() const { return M_final_action; }
    const char * description() const { return M_description; }

    void setCategory( const ActionCategory & category ) { M_category = category; }
    void setIndex( const int index ) { M_index = index; }
    void setPlayerUnum( const int unum ) { M_player_unum = unum; }
    void setTargetPlayerUnum( const int unum ) { M_target_player_unum = unum; }
    void setTargetPoint( const dova::Vector2D & point ) { M_target_point = point; }
    void setFirstBallSpeed( const double speed ) { M_first_ball_speed = speed; }
    void setFirstTurnMoment( const double moment ) { M_first_turn_moment = moment; }
    void setFirstDashPower( const double power ) { M_first_dash_power = power; }
    void setFirstDashAngle( const double angle ) { M_first_dash_angle = angle; }
    void setDurationStep( const int duration ) { M_duration_step = duration; }
    void setKickCount( const int count ) { M_kick_count = count; }
    void setTurnCount( const int count ) { M_turn_count = count; }
    void setDashCount( const int count ) { M_dash_count = count; }
    void setFinalAction( const bool on ) { M_final_action = on; }
    void setDescription( const char * description ) { M_description = description; }
};

typedef CooperativeAction::ActionCategory ActionCategory;

/*!
  \brief whether the ball stands beyond their defence line while still short
  of x 30: true exactly when x <= 30 and x > line.
 */
bool ballBeyondTheirDefenseLine( const PredictState & state );
//! on the world model's current ball and their defence line
bool ballBeyondTheirDefenseLine( const dova::WorldModel & wm );
bool ballBeyondTheirDefenseLine( const double & x,
                                 const double line_x );

#endif
