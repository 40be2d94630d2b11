// ShotRun: a shot played out by the server's movement rules
#include "shot_run.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <cmath>

namespace dova_test {

// ball_path[k-1] is the ball after k cycles. The ball counts as reached when the type needs at
// most k dash cycles for the distance less radius. Example: with the ball 10 m off after 3 cycles
// and radius 1, 9 m in 3 cycles or fewer suffices.
bool
ShotRun::reachable( const dova::Vector2D & pos,
                    const dova::PlayerType & type,
                    const double radius ) const
{
    const int last = ( crossed ? cross_cycle : static_cast< int >( ball_path.size() ) );
    for ( int k = 1; k <= last && k <= static_cast< int >( ball_path.size() ); ++k )
    {
        if ( type.dashCyclesForDistance( ball_path[k - 1].dist( pos ) - radius ) <= k )
        {
            return true;
        }
    }
    return false;
}

bool
ShotRun::scored() const
{
    // The test is strict, so a ball crossing exactly at a post does not count.
    return crossed
           && std::fabs( cross_point.y ) < dova::ServerParam::instance().goalWidth() * 0.5;
}

ShotRun
run_shot( SkillFixture & fixture,
          Scene scene,
          const std::function< bool( dova::PlayerAgent * ) > & behaviour,
          const int max_kicks )
{
    ShotRun shot;
    ServerModel model( scene );

    // Each cycle the fixture runs the behaviour on the current scene. The model applies its kick,
    // and toScene writes the result back so that the next cycle starts from it. Anything but a
    // kick ends the kicking.
    while ( shot.kicks < max_kicks && model.kickable() )
    {
        fixture.run( scene, behaviour );
        if ( fixture.command.name != "kick" )
        {
            break;
        }
        ++shot.kicks;
        model.step( fixture.command );
        model.toScene( scene );
        shot.ball_path.push_back( model.ball_pos );
        if ( model.ball_pos.x > 52.5 ) break;
    }
    // With no kick the path stays empty and nothing is marked crossed.
    if ( shot.kicks == 0 )
    {
        return shot;
    }

    const BodyCommand none;
    // After the kicks, the ball rolls with no command until it is over the line, slower than 0.01
    // per cycle, or the path holds 100 points.
    while ( shot.ball_path.back().x <= 52.5
            && model.ball_vel.length() > 0.01
            && shot.ball_path.size() < 100 )
    {
        model.step( none );
        shot.ball_path.push_back( model.ball_pos );
    }

    const dova::Vector2D & last = shot.ball_path.back();
    if ( last.x > 52.5 )
    {
        shot.crossed = true;
        shot.cross_cycle = static_cast< int >( shot.ball_path.size() );
        const dova::Vector2D before = ( shot.ball_path.size() >= 2
                                            ? shot.ball_path[shot.ball_path.size() - 2]
                                            : scene.ball_pos );
        // The crossing point is interpolated linearly between the last two points. Example:
        // before.x 52 and last.x 53 give r 0.5, halfway between them.
        const double r = ( 52.5 - before.x ) / ( last.x - before.x );
        shot.cross_point = before + ( last - before ) * r;
    }
    return shot;
}

bool
opponent_reaches_shot( const Scene & scene,
                       const ShotRun & shot )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    // Every opponent is judged with the type of id -1, whatever its real type; a single opponent
    // that can reach the ball is enough.
    const dova::PlayerType & type = *dova::PlayerTypeSet::instance().get( -1 );
    const double catch_radius = SP.catchableArea();
    for ( const ScenePlayer & p : scene.opponents )
    {
        if ( shot.reachable( p.pos,
                             type,
                             p.goalie ? catch_radius : type.kickableArea() ) )
        {
            return true;
        }
    }
    return false;
}

}  // namespace dova_test
