// Bhv_bomtelOffensiveMove: an attacker's off-ball move toward free space
#include "bhv_bomtel_offensive_move.h"

#include "bhv_basic_tackle.h"
#include "off_ball_move_helpers.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <vector>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

// Shared by every instance in the process. getDashPower sets it below half of the maximum stamina
// and clears it above 70%, so between those two levels the last state holds. resetState clears it.
bool s_recovering = false;

// The touch-line y that getLineGapPoints uses for the outer gaps. A front line player at y = 20
// gives an edge point at y = (20 + 34) / 2 = 27.
constexpr double HALF_WIDTH = 34.0;
//! their line players stand at most this far up the pitch
constexpr double LINE_MAX_X = 47.0;

//! the one of points nearest to home, when nearer than best
void
take_nearest( const Vector2D & point,
              const Vector2D & home,
              Vector2D * target,
              double * best )
{
    // Invalid points are skipped, which is how the unused INVALID slots of LineGapPoints drop out
    // of the search.
    if ( ! point.isValid() ) return;
    const double d = point.dist( home );
    // The comparison is strict, so of two points equally near home the first one offered stays.
    if ( d < *best )
    {
        *target = point;
        *best = d;
    }
}

//! whether v lies on the half-open range that starts at from and ends before to
bool
in_half_open( const double v,
              const double from,
              const double to )
{
    // Works in either direction. With from = 0 and to = 5, v = 0 is taken but 5 is not; with from
    // = 5 and to = 0, 5 is taken but 0 is not.
    return ( from <= to
                 ? ( from <= v && v < to )
                 : ( to < v && v <= from ) );
}

}  // namespace

bool
Bhv_bomtelOffensiveMove::isRecovering()
{
    return s_recovering;
}

void
Bhv_bomtelOffensiveMove::resetState()
{
    s_recovering = false;
}

void
Bhv_bomtelOffensiveMove::getLineGapPoints( const dova::PlayerAgent * agent,
                                           LineGapPoints & points,
                                           LinePlayers * line_players )
{
    const dova::WorldModel & wm = agent->world();
    const dova::WorldModel::PlayerCont & opponents = wm.opponents();
    const double self_x = wm.self().pos().x;

    // the leader: the foremost field player ahead of the self that has a partner
    const dova::PlayerObject * leader = nullptr;
    // Goalies, players behind the self's x and players beyond LINE_MAX_X cannot lead. A candidate
    // also needs another opponent, the goalie included, that is anywhere ahead of it or less than
    // 20 behind it. Of those, the largest x wins, and a tie keeps the earlier one.
    for ( const dova::PlayerObject & c : opponents )
    {
        if ( c.goalie() ) continue;
        if ( c.pos().x < self_x || c.pos().x > LINE_MAX_X ) continue;
        const bool partnered = std::any_of( opponents.begin(), opponents.end(),
                                            [&]( const dova::PlayerObject & o )
                                            { return o.unum() != c.unum()
                                                     && o.pos().x > c.pos().x - 20.0; } );
        if ( ! partnered ) continue;
        if ( ! leader || c.pos().x > leader->pos().x ) leader = &c;
    }

    // the outermost players of the leader's band, on each side of y = 0
    Vector2D upper_ref( 0.0, 0.0 );
    Vector2D lower_ref( 0.0, 0.0 );
    if ( leader )
    {
        // The band runs from 15 behind the leader up to the leader itself. Both references start
        // at the origin, so upper_ref only moves to a player with y > 0 and lower_ref only to one
        // with y < 0. A side with nobody on it keeps x = 0.
        for ( const dova::PlayerObject & o : opponents )
        {
            if ( o.goalie() ) continue;
            if ( o.pos().x > LINE_MAX_X ) continue;
            if ( o.pos().x <= leader->pos().x - 15.0 || o.pos().x > leader->pos().x ) continue;
            if ( o.pos().y > upper_ref.y ) upper_ref = o.pos();
            if ( o.pos().y < lower_ref.y ) lower_ref = o.pos();
        }
    }

    // the followers: the foremost players behind the leader, each at another x
    const auto is_follower = [&]( const dova::PlayerObject & o )
    {
        // A follower stands strictly behind the leader and no further back than the outermost band
        // player on its side of the leader's y. With no leader, any field player from x = 0 up to
        // LINE_MAX_X qualifies.
        if ( o.goalie() || o.pos().x > LINE_MAX_X ) return false;
        if ( leader )
        {
            if ( o.pos().x >= leader->pos().x ) return false;
            return ( o.pos().y > leader->pos().y
                         ? o.pos().x >= upper_ref.x
                         : o.pos().x >= lower_ref.x );
        }
        return o.pos().x >= 0.0;
    };
    std::vector< const dova::PlayerObject * > line;
    if ( leader ) line.push_back( leader );
    std::vector< double > taken_x;
    // At most three followers join the leader, so line never exceeds the four slots of LinePlayers
    // and the gaps never exceed the five of LineGapPoints. Each round takes the foremost player
    // whose x is not yet taken, so two players at exactly the same x yield only one follower.
    for ( int i = 0; i < 3; ++i )
    {
        const dova::PlayerObject * follower = nullptr;
        for ( const dova::PlayerObject & o : opponents )
        {
            if ( ! is_follower( o ) ) continue;
            if ( std::find( taken_x.begin(), taken_x.end(), o.pos().x ) != taken_x.end() ) continue;
            if ( ! follower || o.pos().x > follower->pos().x ) follower = &o;
        }
        if ( ! follower ) break;
        taken_x.push_back( follower->pos().x );
        line.push_back( follower );
    }

    // Sorting by descending y makes points run from the +y touch line to the -y one. The stable
    // sort keeps the pick order for equal y.
    std::stable_sort( line.begin(), line.end(),
                      []( const dova::PlayerObject * a, const dova::PlayerObject * b )
                      { return a->pos().y > b->pos().y; } );

    // Every slot starts INVALID. With n players only the first n + 1 points are valid, and an
    // empty line returns all of them invalid.
    points.fill( Vector2D::INVALID );
    if ( line_players )
    {
        line_players->fill( Vector2D::INVALID );
        for ( size_t i = 0; i < line.size(); ++i ) ( *line_players )[i] = line[i]->pos();
    }
    if ( line.empty() ) return;

    const size_t last = line.size() - 1;
    // Example: players at (30, 10) and (28, -10) give (30, 22), then the midpoint (29, 0), then
    // (28, -22).
    points[0] = Vector2D( line.front()->pos().x, ( line.front()->pos().y + HALF_WIDTH ) * 0.5 );
    for ( size_t i = 1; i <= last; ++i )
    {
        points[i] = ( line[i - 1]->pos() + line[i]->pos() ) * 0.5;
    }
    points[last + 1] = Vector2D( line.back()->pos().x, ( line.back()->pos().y - HALF_WIDTH ) * 0.5 );
}

std::vector< Vector2D >
Bhv_bomtelOffensiveMove::getBallAreaGapPoints( const dova::PlayerAgent * agent,
                                               const Vector2D & center )
{
    const dova::WorldModel & wm = agent->world();

    std::vector< const dova::PlayerObject * > candidates;
    for ( const dova::PlayerObject * w : wm.opponentsFromBall() )
    {
        if ( w->goalie() ) continue;
        const double d = w->pos().dist( center );
        // Opponents within 25 of the centre count, except one whose distance is inside its own
        // kickable area, such as the one holding the ball there.
        if ( d <= 25.0 && d > off_ball::player_type( *w ).kickableArea() ) candidates.push_back( w );
    }

    // a candidate hidden behind a nearer opponent, in the box spanned by the
    // centre and itself, leaves no gap of its own
    std::vector< const dova::PlayerObject * > survivors;
    for ( const dova::PlayerObject * w : candidates )
    {
        const bool screened = std::any_of(
            wm.opponentsFromBall().begin(), wm.opponentsFromBall().end(),
            [&]( const dova::PlayerObject * r )
            {
                // r screens w when r lies in the axis-aligned box between the centre and w,
                // counting the centre's edge but not w's. r need not be within 25 of the centre.
                // Example: with the centre at (0, 0) and w at (10, 6), r at (4, 2) screens w, but
                // r at (10, 2) does not.
                return r->unum() != w->unum()
                       && r->pos().dist( center ) > off_ball::player_type( *r ).kickableArea()
                       && in_half_open( r->pos().x, center.x, w->pos().x )
                       && in_half_open( r->pos().y, center.y, w->pos().y );
            } );
        if ( ! screened ) survivors.push_back( w );
    }

    // by direction from the centre, largest first; equal directions keep the
    // list order so that the answer repeats
    std::stable_sort( survivors.begin(), survivors.end(),
                      [&]( const dova::PlayerObject * a, const dova::PlayerObject * b )
                      { return ( a->pos() - center ).angle().degree()
                               > ( b->pos() - center ).angle().degree(); } );

    // drop a player whose neighbours lie in nearly the same direction from it
    size_t i = 0;
    // Each pass takes three neighbours in direction order and compares, at the middle one, the
    // directions toward the other two. If they differ by less than 20 degrees (for example 15),
    // the middle one is erased and the index steps back so the earlier triple is checked again
    // with its new neighbour. A difference of 25 keeps it and advances. Every pass either erases
    // or advances, so the loop ends.
    while ( i + 2 < survivors.size() )
    {
        const Vector2D & x = survivors[i]->pos();
        const Vector2D & y = survivors[i + 1]->pos();
        const Vector2D & z = survivors[i + 2]->pos();
        const double diff = AngleDeg::normalize( ( x - y ).angle().degree() - ( z - y ).angle().degree() );
        if ( std::fabs( diff ) < 20.0 )
        {
            survivors.erase( survivors.begin() + static_cast< std::ptrdiff_t >( i + 1 ) );
            if ( i > 0 ) --i;
        }
        else
        {
            ++i;
        }
    }

    std::vector< Vector2D > points;
    // Gaps lie only between neighbours in direction order, with none between the last and the
    // first. So n survivors give n - 1 points, and fewer than two give none.
    for ( size_t k = 1; k < survivors.size(); ++k )
    {
        points.push_back( ( survivors[k - 1]->pos() + survivors[k]->pos() ) * 0.5 );
    }
    return points;
}

bool
Bhv_bomtelOffensiveMove::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    // The tackle comes first; when it acts, nothing else is commanded this cycle.
    if ( Bhv_BasicTackle( 0.51, 0.55, 0.65, 80.0 ).execute( agent ) )
    {
        return true;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const bool mate_kickable = wm.existKickableTeammate();
    const bool opp_kickable = wm.existKickableOpponent();

    // the ball phase: the fastest of our team goes for it
    if ( ! mate_kickable
         && self_min < mate_min )
    {
        const auto set_ball_neck = [&]()
        {
            // A ball within visible distance is seen anyway, so the neck is spent on the
            // least-known teammate.
            if ( wm.ball().distFromSelf() < SP.visibleDistance() )
            {
                agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
            }
            else
            {
                agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
            }
        };

        if ( self_min < opp_min )
        {
            dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
            set_ball_neck();
            return true;
        }
        // Otherwise run to where the ball will be when the fastest opponent reaches it. When
        // go_to_point returns false, control falls through to the positioning below.
        if ( off_ball::go_to_point( agent, wm.ball().predictPos( opp_min ), 0.3, SP.maxPower() ) )
        {
            set_ball_neck();
            return true;
        }
    }

    Vector2D target = M_home_pos;
    // The arrival tolerance grows with the ball's distance: at 30 it is 3.0, and under 10 it stays
    // 1.0.
    const double dist_thr = std::max( 1.0, 0.1 * wm.ball().distFromSelf() );
    const double offside_x = wm.offsideLineX();

    // This test comes first, so a ball ahead of the self's x takes this branch even when an
    // opponent reaches it first or holds it.
    if ( ( mate_min < opp_min && mate_min < self_min )
         || ball_pos.x > self_pos.x
         || mate_kickable )
    {
        // our ball: the free space nearest home
        const Vector2D center = ( mate_kickable || opp_kickable
                                      ? ball_pos
                                      : wm.ball().predictPos( mate_min ) );
        // Line gaps and ball-area gaps compete for the one nearest home. The value 10500 only
        // starts the search; with no valid point the target stays at home.
        double best = 10500.0;
        LineGapPoints line_points;
        getLineGapPoints( agent, line_points );
        for ( const Vector2D & p : line_points ) take_nearest( p, M_home_pos, &target, &best );
        for ( const Vector2D & p : getBallAreaGapPoints( agent, center ) ) take_nearest( p, M_home_pos, &target, &best );

        // A gap beyond the offside line is pulled back to 1 behind it.
        if ( target.x > offside_x ) target.x = offside_x - 1.0;
    }
    else if ( ( opp_min < mate_min && opp_min < self_min )
              || opp_kickable )
    {
        // their ball: mark the nearest loose opponent, or fill a gap of their line
        bool marked = false;
        bool first = true;
        bool go_home = false;
        // Opponents come nearest to the self first. If the nearest is beyond 20, the self goes
        // home. If a later one is beyond 20, the search just ends and the gap filling below takes
        // over.
        for ( const dova::PlayerObject * opp : wm.opponentsFromSelf() )
        {
            if ( opp->distFromSelf() > 20.0 )
            {
                go_home = first;
                break;
            }
            first = false;

            bool covered = false;
            for ( const dova::PlayerObject * mate : wm.teammatesFromSelf() )
            {
                if ( mate->distFromSelf() > 20.0 ) break;
                // An opponent counts as covered when a teammate within 20 of the self is nearer to
                // it than the self is.
                if ( mate->pos().dist( opp->pos() ) < opp->distFromSelf() )
                {
                    covered = true;
                    break;
                }
            }
            if ( covered ) continue;

            // The marking spot is the opponent's position moved back along x by its kickable area,
            // at the opponent's y.
            target = Vector2D( opp->pos().x - off_ball::player_type( *opp ).kickableArea(), opp->pos().y );
            marked = true;
            break;
        }

        // When go_home is set, the target is left at home.
        if ( ! marked && ! go_home )
        {
            double best = 10500.0;
            LineGapPoints line_points;
            getLineGapPoints( agent, line_points );
            for ( const Vector2D & p : line_points ) take_nearest( p, M_home_pos, &target, &best );

            // Example: with home x = 10, ball x = 0 and gap x = 30, the target is home. With ball
            // x = 20 the gap is kept, but its x is capped at 10.
            if ( M_home_pos.x > ball_pos.x
                 && target.x > ball_pos.x )
            {
                target = M_home_pos;
            }
            else
            {
                target.x = std::min( target.x, M_home_pos.x );
            }
        }
    }

    // This overrides every choice above: once the self is at or beyond 0.5 short of the offside
    // line, it steps back to 1 behind the line at its own y.
    if ( self_pos.x > offside_x - 0.5 )
    {
        target = Vector2D( offside_x - 1.0, self_pos.y );
    }

    const double dash_power = getDashPower( agent, target );
    // When go_to_point returns false, the body turns to the ball instead.
    if ( ! off_ball::go_to_point( agent, target, dist_thr, dash_power ) )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }

    // If an opponent holds the ball within 18, the neck stays on the ball; otherwise it turns to
    // the ball or scans.
    if ( opp_kickable
         && wm.ball().distFromSelf() < 18.0 )
    {
        agent->setNeckAction( new dova::Neck_TurnToBall() );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    }
    return true;
}

double
Bhv_bomtelOffensiveMove::getDashPower( const dova::PlayerAgent * agent,
                                       const Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    const double stamina = wm.self().staminaModel().stamina();
    // The flag is updated before any early return, so it follows the stamina on every call.
    // Example: stamina falling to 45% of the maximum sets it, and it then stays set until stamina
    // passes 70%.
    if ( stamina < 0.5 * SP.staminaMax() )
    {
        s_recovering = true;
    }
    else if ( stamina > 0.7 * SP.staminaMax() )
    {
        s_recovering = false;
    }

    // The stamina regained per cycle, staminaIncMax scaled by recovery. While recovering, 25 less
    // is used, never below 0, so a base of 45 gives 20.
    const double base = wm.self().playerType().staminaIncMax() * wm.self().staminaModel().recovery();
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const bool mate_kickable = wm.existKickableTeammate();
    const bool opp_kickable = wm.existKickableOpponent();
    const double defense_x = wm.ourDefenseLineX();

    // The checks run in order and the first match wins, so every full-power case above the
    // s_recovering test ignores the flag.
    if ( defense_x > self_pos.x && ball_pos.x < defense_x + 20.0 ) return SP.maxDashPower();
    if ( ball_pos.x - self_pos.x > 10.0 && ! opp_kickable ) return SP.maxDashPower();
    if ( ball_pos.x > 40.0 ) return SP.maxDashPower();
    if ( ! mate_kickable
         && opp_min < mate_min && opp_min < self_min
         && self_pos.x > target.x && target.x < -25.0
         && wm.ball().predictPos( opp_min ).x < -25.0 )
    {
        return SP.maxDashPower();
    }
    if ( ball_pos.x > 30.0 ) return SP.maxDashPower();

    // Our side comes first when a teammate other than the self holds the ball, or when the self or
    // a teammate reaches it before any opponent.
    const bool our_side_first = ( ( mate_kickable && ! wm.self().isKickable() )
                                  || self_min < opp_min
                                  || mate_min < opp_min );
    if ( our_side_first && ball_pos.x > -25.0 ) return SP.maxDashPower();
    if ( s_recovering ) return std::max( 0.0, base - 25.0 );
    if ( mate_kickable && wm.ball().distFromSelf() < 10.0 ) return std::min( SP.maxDashPower(), 1.1 * base );
    // Beyond the offside line the self runs at full power.
    if ( self_pos.x > wm.offsideLineX() ) return SP.maxDashPower();
    if ( mate_kickable && ball_pos.x > 25.0 ) return SP.maxPower();
    return std::min( SP.maxPower(), 1.1 * base );
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Bhv_bomtelOffensiveMove::resetState );
