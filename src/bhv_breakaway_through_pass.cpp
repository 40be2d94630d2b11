// Bhv_BreakawayThroughPass: a through pass toward the point a teammate running near the offside line asked for
#include "bhv_breakaway_through_pass.h"

#include "chain_action/bhv_pass_kick_find_receiver.h"
#include "chain_action/field_analyzer.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_player_or_scan.h>
#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <fstream>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// The speed a gap pass should have when it reaches the requested point. A line pass instead
// arrives at LINE_ARRIVAL_SPEED where it crosses x = LINE_X.
constexpr double GAP_ARRIVAL_SPEED = 1.3;
constexpr double LINE_ARRIVAL_SPEED = 1.0;
constexpr double LINE_X = 32.0;
// A line pass must keep this many degrees from every opponent direction. PAD_ANGLE widens the
// outer ends of the direction list. Gaps narrower than MIN_GAP_WIDTH degrees are refused, and a
// gap pass needs a reported speed above MIN_GAP_SPEED.
constexpr double LANE_MARGIN = 25.0;
constexpr double PAD_ANGLE = 60.0;
constexpr double MIN_GAP_WIDTH = 50.0;
constexpr double MIN_GAP_SPEED = 2.1;

//! the first pass request when it was heard in this or the last cycle
const dova::AudioMemory::PassRequest *
fresh_request( const dova::WorldModel & wm )
{
    const dova::AudioMemory & audio = wm.audioMemory();
    // A request heard in this cycle or the one before counts; only the front request is used.
    if ( audio.passRequestTime().cycle() < wm.time().cycle() - 1
         || audio.passRequest().empty() )
    {
        return nullptr;
    }
    return &audio.passRequest().front();
}

double
real_speed_max( const dova::AbstractPlayerObject & p )
{
    // Without a known player type, the server's realSpeedMax is used.
    return ( p.playerTypePtr()
                 ? p.playerTypePtr()->realSpeedMax()
                 : ServerParam::instance().realSpeedMax() );
}

//! the whole cycles a ball kicked at speed needs for dist; -1 when it stops short
int
ball_steps( const double speed,
            const double dist )
{
    // a count that cannot be told (not a number) counts as the longest run
    return dova::bound_int( dova::geometric_series_term_count( speed, dist, ServerParam::instance().ballDecay() ),
                            -1, 1000 );
}

double
first_speed_for( const double arrival,
                 const double dist )
{
    // The speed a kick needs so that, decaying by ballDecay each cycle, the ball has travelled
    // dist by the time its speed has fallen to arrival.
    return dova::geometric_series_first_term_from_last( arrival, dist, ServerParam::instance().ballDecay() );
}

//! how far clockwise of from the direction dir lies, in (0, 180); 0 when it does not
double
clockwise_of( const double dir,
              const double from )
{
    // Example: dir = 10 and from = 40 give 30, while from = -20 gives -30, which is out of range,
    // so the result is 0.
    const double d = AngleDeg::normalize( from - dir );
    return ( 0.0 < d && d < 180.0 ? d : 0.0 );
}

bool
inside_pitch( const Vector2D & p )
{
    const ServerParam & SP = ServerParam::instance();
    // Both bounds are inclusive, so a point exactly on a boundary line counts as inside.
    return std::fabs( p.x ) <= SP.pitchHalfLength()
           && std::fabs( p.y ) <= SP.pitchHalfWidth();
}

bool
kick_registered( const dova::PlayerAgent & agent )
{
    // Reads the body command queued this cycle, so a kick behaviour that queued nothing reads as
    // no kick.
    const dova::PlayerBodyCommand * body = agent.effector().bodyCommand();
    return body && body->type() == dova::PlayerCommand::KICK;
}

/*
  One line per kick, a debugging aid: eleven players in one folder would
  grow the file without end, so it is written only with pass debugging on.
*/
void
note_kick( const dova::WorldModel & wm,
           const bool one_step )
{
    if ( ! dova::debugLog.isEnabled( dova::Logger::PASS ) )
    {
        return;
    }

    // The file is opened for appending, so lines from earlier runs stay.
    std::ofstream out( "TP.txt", std::ios::app );
    if ( ! out )
    {
        return;
    }
    out << '[' << wm.time().cycle() << ", " << wm.time().stopped() << ']'
        << "Num:" << wm.self().unum()
        << ( one_step ? "---breakaway1111!!!" : "-breakaway3333!!!" ) << '\n';
}

}  // namespace

bool
Bhv_BreakawayThroughPass::selectPass( dova::PlayerAgent * agent,
                                      double * first_speed,
                                      Vector2D * target_point ) const
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    const dova::AudioMemory::PassRequest * request = fresh_request( wm );
    // selectPass checks the request itself, so it does not depend on execute having checked it.
    if ( ! request ) return false;
    const dova::AbstractPlayerObject * receiver = wm.ourPlayer( request->sender );
    const Vector2D point = request->pos;
    // what a teammate asks for is no reason to kick the ball off the pitch
    if ( ! receiver
         || ! point.isValid()
         || ! inside_pitch( point ) )
    {
        return false;
    }

    const double offside_x = wm.offsideLineX();
    const Vector2D & r = receiver->pos();
    // The receiver must be no more than 1 past the offside line and no more than 2 behind the
    // self. It must also be close enough behind the line, with an allowance of 1.1 per cycle of
    // position age: with offside 30 and posCount 5, any r.x below 22.5 is rejected.
    if ( r.x > offside_x + 1.0
         || wm.self().pos().x - 2.0 > r.x
         || offside_x - 2.0 > r.x + 1.1 * receiver->posCount() )
    {
        return false;
    }

    const Vector2D & ball = wm.ball().pos();
    const double point_dir = ( point - ball ).angle().degree();
    std::vector< double > dirs;
    for ( const dova::PlayerObject * o : wm.opponentsFromBall() )
    {
        // Ghosts, positions older than 14 cycles, a goalie beyond x = 37 and anyone more than 3
        // past the offside line are ignored. Of the rest, only those within 90 degrees of the
        // direction to the point are kept.
        if ( o->isGhost()
             || o->posCount() > 14
             || ( o->goalie() && o->pos().x > 37.0 )
             || o->pos().x > offside_x + 3.0 )
        {
            continue;
        }
        const double dir = ( o->pos() - ball ).angle().degree();
        if ( std::fabs( AngleDeg::normalize( dir - point_dir ) ) <= 90.0 )
        {
            dirs.push_back( dir );
        }
    }

    const double speed_max = real_speed_max( *receiver );
    const double ball_dist = ball.dist( point );

    if ( dirs.empty() )
    {
        // nobody ahead: straight to the point, arriving softly enough to be stopped
        const double run_cycles = r.dist( point ) / speed_max - receiver->posCount();
        // These are the receiver's cycles to the point, less its position age. Under 0.999 the
        // search starts at one cycle; otherwise it starts at the ceiling, so 3.2 gives 4.
        const int first_k = ( run_cycles < 0.999 ? 1 : dova::bound_int( std::ceil( run_cycles ), 1, 1000 ) );
        const double decay = SP.ballDecay();
        double speed = 0.0;
        // Tries ten arrival counts starting at first_k; a longer count needs a slower kick. The
        // first count whose speed is under ballSpeedMax and whose arrival speed is below 1.5 wins.
        // If none does, the speed of the last try is kept.
        for ( int k = first_k; k < first_k + 10; ++k )
        {
            speed = dova::geometric_series_first_term( ball_dist, decay, k );
            if ( speed < SP.ballSpeedMax()
                 && speed * std::pow( decay, k ) < 1.5 )
            {
                break;
            }
        }
        *first_speed = speed;
        *target_point = point;
        return true;
    }

    // The directions are sorted ascending, then padded 60 degrees beyond the smallest and the
    // largest, so the outermost opponents also bound a gap on their outer side.
    std::sort( dirs.begin(), dirs.end() );
    dirs.insert( dirs.begin(), AngleDeg::normalize( dirs.front() - PAD_ANGLE ) );
    dirs.push_back( AngleDeg::normalize( dirs.back() + PAD_ANGLE ) );

    // A line pass, when one exists, beats any gap pass.
    if ( searchLinePass( wm, *receiver, point, dirs, first_speed, target_point ) )
    {
        return true;
    }

    // Of the gaps between neighbouring entries, the widest one whose reported speed exceeds
    // MIN_GAP_SPEED wins. The result is false when none qualifies.
    double best_width = 0.0;
    for ( std::size_t i = 0; i + 1 < dirs.size(); ++i )
    {
        double speed = 0.0;
        Vector2D target = Vector2D::INVALID;
        const double width = searchGapPass( wm, *receiver, point, dirs[i], dirs[i + 1], &speed, &target );
        if ( width > 0.0
             && speed > MIN_GAP_SPEED
             && width > best_width )
        {
            best_width = width;
            *first_speed = speed;
            *target_point = target;
        }
    }
    return best_width > 0.0;
}

bool
Bhv_BreakawayThroughPass::searchLinePass( const dova::WorldModel & wm,
                                          const dova::AbstractPlayerObject & receiver,
                                          const Vector2D & point,
                                          const std::vector< double > & opponent_dirs,
                                          double * first_speed,
                                          Vector2D * target_point ) const
{
    const Vector2D & r = receiver.pos();
    // Only a receiver at or behind x = 30 gets a line pass. A point at the receiver's own x gives
    // no line to extend.
    if ( r.x > 30.0 ) return false;
    if ( std::fabs( point.x - r.x ) < 1.0e-10 ) return false;

    // The point where the receiver's run toward the requested point crosses x = LINE_X. Receiver
    // (20, 0) and point (40, 10) give (32, 6).
    const Vector2D line_point( LINE_X, r.y + ( point.y - r.y ) * ( LINE_X - r.x ) / ( point.x - r.x ) );
    if ( std::fabs( line_point.y ) > 20.0 ) return false;

    const Vector2D & ball = wm.ball().pos();
    const double dir = ( line_point - ball ).angle().degree();
    if ( std::fabs( dir ) > 60.0 ) return false;

    // The speed comes from the self's distance to the line point, and the steps from the ball's
    // distance. A kick that stops short gives -1 steps, so it is rejected for any receiver run.
    const double speed = first_speed_for( LINE_ARRIVAL_SPEED, wm.self().pos().dist( line_point ) );
    const int steps = ball_steps( speed, ball.dist( line_point ) );
    if ( r.dist( line_point ) / real_speed_max( receiver ) > steps ) return false;

    // the padding entries stand at both ends; the opponents lie between them
    if ( opponent_dirs.size() < 3 ) return false;
    const double first = opponent_dirs[1];
    const double last = opponent_dirs[opponent_dirs.size() - 2];
    // The lane is clear when its direction lies more than LANE_MARGIN below the smallest opponent
    // direction, above the largest, or between two neighbouring entries with that margin on both
    // sides. Opponents at 0 and 60 leave 30 clear but not 40.
    bool clear = ( clockwise_of( dir, first ) > LANE_MARGIN
                   || clockwise_of( last, dir ) > LANE_MARGIN );
    for ( std::size_t i = 0; ! clear && i + 1 < opponent_dirs.size(); ++i )
    {
        clear = ( clockwise_of( opponent_dirs[i], dir ) > LANE_MARGIN
                  && clockwise_of( dir, opponent_dirs[i + 1] ) > LANE_MARGIN );
    }
    if ( ! clear ) return false;

    *first_speed = speed;
    *target_point = line_point;
    return true;
}

double
Bhv_BreakawayThroughPass::searchGapPass( const dova::WorldModel & wm,
                                         const dova::AbstractPlayerObject & receiver,
                                         const Vector2D & point,
                                         const double left_dir,
                                         const double right_dir,
                                         double * first_speed,
                                         Vector2D * target_point ) const
{
    const ServerParam & SP = ServerParam::instance();

    // The gap's width in degrees between its two bounding directions. Under 50 the gap is refused,
    // which the caller reads from the -1 result.
    const double width = std::fabs( AngleDeg::normalize( left_dir - right_dir ) );
    if ( width < MIN_GAP_WIDTH ) return -1.0;

    // The pass runs along the gap's bisector, and only within 60 degrees of straight ahead (+x).
    const double gap_dir = AngleDeg::arcBisector( AngleDeg( left_dir ), AngleDeg( right_dir ) ).degree();
    if ( std::fabs( gap_dir ) > 60.0 ) return -1.0;

    const Vector2D & ball = wm.ball().pos();
    const Vector2D & r = receiver.pos();
    // The target is where that pass line crosses the receiver's run toward the point. If they do
    // not cross, there is no pass.
    const Vector2D meet = dova::Ray2D( ball, AngleDeg( gap_dir ) ).intersection( dova::Ray2D( r, point ) );
    if ( ! meet.isValid() ) return -1.0;

    const dova::PlayerObject * goalie = wm.theirGoalie();
    // Refused beyond x = 49. For a pass whose point is more than 5 off the ball's y, it is also
    // refused when the crossing lies in front of their goal (x > 36, |y| < 20) and the goalie is
    // more than 3 nearer to it than the receiver.
    if ( meet.x > 49.0
         || ( goalie
              && std::fabs( point.y - ball.y ) > 5.0
              && meet.x > 36.0
              && std::fabs( meet.y ) < 20.0
              && r.dist( meet ) - 3.0 > goalie->pos().dist( meet ) ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_breakaway_through_pass: over pitch or goalie may catch. angle=%.1f pos=(%.1f %.1f)",
                                gap_dir, meet.x, meet.y );
        return -1.0;
    }

    // The fastest ball one kick can give along the bisector, from the self's kick rate and the
    // ball's current velocity.
    const double one_kick = dova::Body_KickOneStep::maxFirstVelocity( AngleDeg( gap_dir ),
                                                                      wm.self().kickRate(),
                                                                      wm.ball().vel() )
                                .length();
    // The speed is sized to arrive at GAP_ARRIVAL_SPEED at the point, and more than ballSpeedMax
    // refuses the gap. If the one-kick speed exceeds 90% of it, the speed is capped at that
    // one-kick value.
    double speed = first_speed_for( GAP_ARRIVAL_SPEED, ball.dist( point ) );
    if ( speed > SP.ballSpeedMax() ) return -1.0;
    if ( one_kick > 0.9 * speed ) speed = std::min( speed, one_kick );

    // The receiver's cycles, less its position age and at least 0.999, must not exceed the ball's.
    // A ball that stops short gives -1 and always fails.
    const double run_cycles = std::max( 0.999, r.dist( point ) / real_speed_max( receiver ) - receiver.posCount() );
    if ( run_cycles > ball_steps( speed, ball.dist( point ) ) ) return -1.0;

    *first_speed = one_kick;
    *target_point = meet;
    // The width ranks the gaps in selectPass, while the speed it reports is the one-kick maximum.
    return width;
}

bool
Bhv_BreakawayThroughPass::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    double speed = 0.0;
    Vector2D target = Vector2D::INVALID;
    // With no request heard lately, there is no pass.
    if ( ! fresh_request( wm )
         || ! selectPass( agent, &speed, &target ) )
    {
        return false;
    }

    const int kicks = FieldAnalyzer::estimateKickCount( wm,
                                                        wm.self(),
                                                        speed,
                                                        ( target - wm.ball().pos() ).angle() );
    // One kick when the estimate says one, and always outside PlayOn.
    const bool one_step = ( kicks == 1 || wm.gameMode().type() != dova::GameMode::PlayOn );
    if ( one_step )
    {
        dova::Body_KickOneStep( target, speed ).execute( agent );
    }
    else
    {
        // Up to three kicks, accepting 96% of the wanted speed.
        dova::Body_SmartKick( target, speed, speed * 0.96, 3 ).execute( agent );
    }

    // Whether a kick command was actually queued decides the log line, the pointing gesture and
    // the return value.
    const bool kicked = kick_registered( *agent );
    if ( kicked )
    {
        note_kick( wm, one_step );
        agent->doPointto( target.x, target.y );
        agent->setNeckAction( new dova::Neck_TurnToBall() );
    }

    int receiver_unum = -1;
    // The request is looked up again to aim the neck at its sender, or to scan when the sender is
    // unknown or no request is fresh.
    if ( const dova::AudioMemory::PassRequest * request = fresh_request( wm ) )
    {
        receiver_unum = request->sender;
        const dova::AbstractPlayerObject * receiver = wm.ourPlayer( receiver_unum );
        if ( receiver )
        {
            agent->setNeckAction( new dova::Neck_TurnToPlayerOrScan( receiver, 1 ) );
        }
        else
        {
            agent->setNeckAction( new dova::Neck_ScanField() );
        }
    }
    else
    {
        agent->setNeckAction( new dova::Neck_ScanField() );
    }

    // a refused kick, or the first of several, passes nothing yet
    if ( 1 <= receiver_unum && receiver_unum <= 11 )
    {
        // Only a sender numbered 1 to 11 is announced, whether or not a kick was queued.
        say_pass( agent, receiver_unum, target );
    }

    // False when no kick was queued, even though the neck action and message may already be set.
    return kicked;
}
