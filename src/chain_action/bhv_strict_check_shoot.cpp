// Bhv_StrictCheckShoot: a shot along the best scored shoot course of the cycle
#include "chain_action/bhv_strict_check_shoot.h"

#include "chain_action/bomtel_shoot_kick.h"
#include "chain_action/shoot_course_generator.h"

#include <dova/action/basic_actions.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <iostream>

namespace {

//! a course scored above this, made with one kick, goes at the top speed
constexpr double SURE_SCORE = 230.0;
//! no shot along a best course scored below this
constexpr double LOWEST_SCORE = 10.0;

//! looks at the point when a neck turn brings it into the next view
[[maybe_unused]] bool
turn_neck_to_shoot_point( dova::PlayerAgent * agent,
                          const dova::Vector2D & point )
{
    if ( agent->effector().queuedNextCanSeeWithTurnNeck( point, 10.0 ) )
    {
        agent->setNeckAction( new dova::Neck_TurnToPoint( point ) );
        return true;
    }
    return false;
}

}  // namespace

bool
Bhv_StrictCheckShoot::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 65;
        std::cerr << "src/chain_action/bhv_strict_check_shoot"
                  << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!--Bhv_StrictCheckShoot" << std::endl;
        return false;
    }

    ShootCourseGenerator & generator = ShootCourseGenerator::instance();
    generator.generate( wm );
    const ShootCourseGenerator::Cont & courses = generator.courses();
    if ( courses.empty() )
    {
        return false;
    }

    // the first of the best
    const ShootCourse * best = &courses.front();
    for ( const ShootCourse & c : courses )
    {
        if ( c.score_ > best->score_ )
        {
            best = &c;
        }
    }

    if ( best->score_ > SURE_SCORE
         && best->kick_count_ == 1
         && BomtelShoot_Kick( best->target_point_,
                              dova::ServerParam::instance().ballSpeedMax(),
                              true,
                              false )
                .execute( agent ) )
    {
        return true;
    }

    if ( best->score_ < LOWEST_SCORE )
    {
        return false;
    }

    if ( best->kick_count_ == 1
         && BomtelShoot_Kick( best->target_point_,
                              best->first_ball_speed_,
                              true,
                              false )
                .execute( agent ) )
    {
        return true;
    }

    return BomtelShoot_Kick( best->target_point_,
                             best->first_ball_speed_,
                             false,
                             false )
        .execute( agent );
}
