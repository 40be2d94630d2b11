// PlayerTypeAnalyzer: finds the opponents' changed player types by elimination
#include <dova/coach/player_type_analyzer.h>

#include <dova/coach/coach_player_object.h>
#include <dova/coach/global_world_model.h>
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>

#include <algorithm>
#include <cmath>
#include <iostream>

// the reports name this file by its path in the source tree
#define ANALYZER_FILE "dova/coach/player_type_analyzer.cpp"

namespace dova {

namespace {

// Marks a body direction that has not been saved yet. checkTurned never flags a turn while a
// player's saved body still holds this value.
constexpr double UNKNOWN_BODY = -360.0;

bool
valid_unum( const int unum )
{
    // Uniform numbers 1 to 11 map to indices 0 to 10 of the per-player data arrays. Every loop
    // checks this before indexing.
    return 1 <= unum && unum <= 11;
}

int
type_count()
{
    // The count is clamped at zero, so the flag vectors are never sized from a negative number.
    return std::max( 0, PlayerParam::instance().playerTypes() );
}

// the largest squared kickable area of the known types; below 0 until computed
double s_max_kickable_area2 = -1.0;

//! the largest squared kickable area of the known types, computed once
double
max_kickable_area2()
{
    double & s_value = s_max_kickable_area2;
    // The value is computed lazily. If no types are known yet, the loop never runs and the value
    // stays -1, so the next call tries again. A squared distance is never below -1, so in the
    // pre-13 path no player becomes a kick candidate until types are loaded.
    if ( s_value < 0.0 )
    {
        const int n = type_count();
        for ( int id = 0; id < n; ++id )
        {
            const PlayerType * type = PlayerTypeSet::instance().get( id );
            if ( type )
            {
                // Comparing squares avoids a square root. For non-negative areas, the largest
                // square is the square of the largest area.
                s_value = std::max( s_value, type->kickableArea() * type->kickableArea() );
            }
        }
    }
    return s_value;
}

}  // namespace

// A new entry starts as a known type 0 with no type ruled out. determine only works on entries
// whose type is -1, so a player is analysed only after reset() marks it unknown.
PlayerTypeAnalyzer::Data::Data()
    : M_turned( false ),
      M_kicked( false ),
      M_tackling( false ),
      M_ignored( false ),
      M_collided( false ),
      M_maybe_kick( false ),
      M_pos( Vector2D::INVALID ),
      M_vel( 0.0, 0.0 ),
      M_body( UNKNOWN_BODY ),
      M_invalid_flags( type_count(), 0 ),
      M_type( 0 )
{
}

void
PlayerTypeAnalyzer::Data::reset()
{
    // The flags are cleared at the current type count and the type is marked unknown. determine
    // then starts elimination from scratch for this player.
    M_invalid_flags.assign( type_count(), 0 );
    M_type = -1;
}

void
PlayerTypeAnalyzer::Data::setDefault()
{
    // Clears the flags and makes the type known as 0 again, which takes the player out of
    // determine's work.
    M_invalid_flags.assign( type_count(), 0 );
    M_type = 0;
}

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    { s_max_kickable_area2 = -1.0; } );

// The update time starts at cycle -1, so a first update at cycle 0 counts as consecutive and is
// compared with the zeroed previous ball. The play mode starts at 1, which is compared with the
// server play-mode index.
PlayerTypeAnalyzer::PlayerTypeAnalyzer( const GlobalWorldModel & world )
    : M_world( world ), M_updated_time( -1, 0 ), M_playmode( 1 ), M_prev_ball_pos( 0.0, 0.0 ), M_prev_ball_vel( 0.0, 0.0 )
{
}

const std::vector<const CoachPlayerObject *> &
PlayerTypeAnalyzer::ourPlayers() const
{
    // Side 1 means our players are the left list. Any other side, the trainer's 0 included, makes
    // our players the right list.
    return M_world.ourSide() == 1 ? M_world.playersLeft() : M_world.playersRight();
}

const std::vector<const CoachPlayerObject *> &
PlayerTypeAnalyzer::theirPlayers() const
{
    return M_world.ourSide() == 1 ? M_world.playersRight() : M_world.playersLeft();
}

void
PlayerTypeAnalyzer::reset( const int unum )
{
    // A bad uniform number is logged and ignored. Only opponents' entries can be reset here.
    if ( ! valid_unum( unum ) )
    {
        std::cerr << ANALYZER_FILE << ' ' << __LINE__ << " Illegal unum = " << unum << std::endl;
        return;
    }
    M_opponent_data[unum - 1].reset();
}

int
PlayerTypeAnalyzer::playerTypeId( const int unum ) const
{
    if ( ! valid_unum( unum ) )
    {
        std::cerr << "PlayerTypeAnalyzer::playerTypeId() Illegal unum " << unum << std::endl;
        // -1 is returned both for a bad uniform number and for a player whose type is still being
        // determined.
        return -1;
    }
    return M_opponent_data[unum - 1].M_type;
}

void
PlayerTypeAnalyzer::update()
{
    const GameTime & now = M_world.time();
    // The update runs at most once per game time. Further calls at the same time do nothing,
    // including the state save.
    if ( M_updated_time == now )
    {
        return;
    }

    // The type count can change after construction. resize keeps the existing flags, pads new
    // types with 0 (not ruled out) and drops flags past a smaller count.
    const std::size_t n = static_cast<std::size_t>( type_count() );
    for ( int i = 0; i < 11; ++i )
    {
        M_teammate_data[i].M_invalid_flags.resize( n, 0 );
        M_opponent_data[i].M_invalid_flags.resize( n, 0 );
    }
    M_used_count.resize( n, 0 );

    // Only consecutive snapshots are analysed: either the cycle or the stopped count has advanced
    // by one. For example, (100,0) to (101,0) is analysed. A jump from (100,0) to (103,0) after
    // missed sees only records the time.
    if ( now.cycle() == M_updated_time.cycle() + 1 || now.stopped() == M_updated_time.stopped() + 1 )
    {
        M_updated_time = now;
        const GameMode & mode = M_world.gameMode();
        const int playmode = mode.serverPlayModeIndex();
        // On the first snapshot of a new play mode the mode is only recorded. Play on and the four
        // listed set plays are analysed only when the mode matches the previous snapshot's.
        if ( playmode != M_playmode )
        {
            M_playmode = playmode;
        }
        else if ( mode.type() == GameMode::PlayOn || mode.type() == GameMode::KickIn
                  || mode.type() == GameMode::FreeKick || mode.type() == GameMode::CornerKick
                  || mode.type() == GameMode::GoalKick )
        {
            analyze();
        }
    }
    else
    {
        M_updated_time = now;
    }

    // The save always runs, so the next snapshot is compared with this one even when analysis was
    // skipped.
    saveLastState();
}

void
PlayerTypeAnalyzer::analyze()
{
    // Order matters. The turned, tackling, ignored and collided flags are set first, because the
    // kick, decay, dash and turn checks read them. determine runs last, on the flags those checks
    // have narrowed.
    checkTurned();
    checkTackling();
    checkMovedByReferee();
    checkCollisions();
    checkKick();
    checkDecay();
    checkDash();
    checkTurnMoment();
    determine();
}

void
PlayerTypeAnalyzer::checkTurned()
{
    const auto check = []( Data * data, const std::vector<const CoachPlayerObject *> & players )
    {
        for ( int i = 0; i < 11; ++i )
        {
            // All eleven entries are cleared first, so a player missing from this snapshot is not
            // left flagged from an earlier cycle.
            data[i].M_turned = false;
        }
        for ( const CoachPlayerObject * p : players )
        {
            if ( ! valid_unum( p->unum() ) )
            {
                continue;
            }
            Data & d = data[p->unum() - 1];
            // Any change of more than 0.5 degrees from the saved body counts as a turn. The
            // difference is not normalized, so a wrap across the angle range also counts as
            // turned.
            d.M_turned = ( d.M_body != UNKNOWN_BODY && std::fabs( d.M_body - p->body() ) > 0.5 );
        }
    };
    check( M_teammate_data, ourPlayers() );
    check( M_opponent_data, theirPlayers() );
}

void
PlayerTypeAnalyzer::checkTackling()
{
    const auto check = []( Data * data, const std::vector<const CoachPlayerObject *> & players )
    {
        for ( int i = 0; i < 11; ++i )
        {
            data[i].M_tackling = false;
        }
        for ( const CoachPlayerObject * p : players )
        {
            if ( valid_unum( p->unum() ) )
            {
                data[p->unum() - 1].M_tackling = ( p->tackleCount() > 0 );
            }
        }
    };
    check( M_teammate_data, ourPlayers() );
    check( M_opponent_data, theirPlayers() );
}

void
PlayerTypeAnalyzer::checkMovedByReferee()
{
    for ( Data & d : M_opponent_data )
    {
        d.M_ignored = false;
    }

    const GameMode & mode = M_world.gameMode();
    const bool our_set_play = mode.isOurSetPlay( M_world.ourSide() );
    const Vector2D & ball = M_world.ballPos();

    for ( const CoachPlayerObject * p : theirPlayers() )
    {
        if ( ! valid_unum( p->unum() ) )
        {
            continue;
        }
        // Opponents near the ball during our set play, inside our goal-kick zone, or far off the
        // pitch may have been placed by the referee. Marking them ignored keeps them out of the
        // decay and dash checks and out of determine.
        Data & d = M_opponent_data[p->unum() - 1];
        const Vector2D & pos = p->pos();
        if ( our_set_play )
        {
            if ( pos.distSquared( ball ) < 12.0 * 12.0 )
            {
                d.M_ignored = true;
            }
            // For a goal kick, this means |x| beyond 34.0 (52.5 - 16.5 - 2) and |y| below 22.16
            // (40.32 / 2 + 2).
            if ( mode.type() == GameMode::GoalKick && std::fabs( pos.x ) > 52.5 - 16.5 - 2.0
                 && std::fabs( pos.y ) < 40.32 / 2.0 + 2.0 )
            {
                d.M_ignored = true;
            }
        }
        // Beyond 3 m outside the pitch: |x| over 55.5 or |y| over 37.0.
        if ( std::fabs( pos.x ) > 52.5 + 3.0 || std::fabs( pos.y ) > 34.0 + 3.0 )
        {
            d.M_ignored = true;
        }
    }
}

void
PlayerTypeAnalyzer::checkCollisions()
{
    for ( Data & d : M_opponent_data )
    {
        d.M_collided = false;
    }

    const ServerParam & SP = ServerParam::instance();
    // Squared thresholds are compared with distSquared, so no square roots are taken. Each
    // threshold adds a small margin to the touching distance.
    const double ball_dist2 = std::pow( SP.playerSize() + SP.ballSize() + 0.02, 2 );
    const double player_dist2 = std::pow( SP.playerSize() * 2.0 + 0.02, 2 );
    const double post_dist2 = std::pow( SP.playerSize() + 0.06 + 2.0, 2 );
    const double post_y = SP.goalWidth() * 0.5 + 0.06;
    const Vector2D & ball = M_world.ballPos();
    const std::vector<const CoachPlayerObject *> & theirs = theirPlayers();

    for ( const CoachPlayerObject * p : theirs )
    {
        if ( ! valid_unum( p->unum() ) )
        {
            continue;
        }
        Data & d = M_opponent_data[p->unum() - 1];
        if ( p->pos().distSquared( ball ) < ball_dist2 )
        {
            d.M_collided = true;
        }
        for ( const CoachPlayerObject * o : theirs )
        {
            // Each pair is visited twice and both players are marked. A player's own entry is
            // skipped by comparing uniform numbers.
            if ( o->unum() != p->unum() && valid_unum( o->unum() ) && p->pos().distSquared( o->pos() ) < player_dist2 )
            {
                d.M_collided = true;
                M_opponent_data[o->unum() - 1].M_collided = true;
            }
        }
    }

    for ( const CoachPlayerObject * p : theirs )
    {
        if ( ! valid_unum( p->unum() ) )
        {
            continue;
        }
        Data & d = M_opponent_data[p->unum() - 1];
        // The teammate and post tests run only for opponents not already marked. The first
        // teammate within reach is enough.
        if ( ! d.M_collided )
        {
            for ( const CoachPlayerObject * t : ourPlayers() )
            {
                if ( p->pos().distSquared( t->pos() ) < player_dist2 )
                {
                    d.M_collided = true;
                    break;
                }
            }
        }
        if ( ! d.M_collided )
        {
            // Taking the absolute value of x and y folds all four goal posts onto one corner, at x
            // = 52.44 and y = post_y.
            const double dx = std::fabs( p->pos().x ) - 52.44;
            const double dy = std::fabs( p->pos().y ) - post_y;
            if ( dx * dx + dy * dy < post_dist2 )
            {
                d.M_collided = true;
            }
        }
    }
}

void
PlayerTypeAnalyzer::checkKick()
{
    for ( int i = 0; i < 11; ++i )
    {
        M_teammate_data[i].M_kicked = M_teammate_data[i].M_maybe_kick = false;
        M_opponent_data[i].M_kicked = M_opponent_data[i].M_maybe_kick = false;
    }

    const double max_kickable2 = max_kickable_area2();
    const ServerParam & SP = ServerParam::instance();

    const Vector2D & P = M_prev_ball_pos;
    const Vector2D & V = M_prev_ball_vel;
    const Vector2D & ball_pos = M_world.ballPos();
    const Vector2D & ball_vel = M_world.ballVel();
    const double noise = V.length() * SP.ballRand();
    // Sets whether the ball was kicked. That is the case when either velocity component differs
    // from the previous velocity times the ball decay by more than the decayed noise, or the x
    // position differs from the previous position plus velocity by more than the noise. For
    // example, a previous velocity of (2,0) with a ball randomness of 0.05 gives a noise of 0.1.
    const bool kicked = ( std::fabs( ball_vel.x - V.x * SP.ballDecay() ) > noise * SP.ballDecay()
                          || std::fabs( ball_vel.y - V.y * SP.ballDecay() ) > noise * SP.ballDecay()
                          || std::fabs( ball_pos.x - ( P.x + V.x ) ) > noise );

    int candidates = 0;
    int kicker = 0;  // the remembered opponent's number

    // From version 13 the server's per-player kick flag is used. Older clients get candidates from
    // the saved positions: a player counts if it was within the largest kickable distance of the
    // previous ball and did not turn or tackle.
    if ( M_world.clientVersion() >= 13 )
    {
        for ( const CoachPlayerObject * p : ourPlayers() )
        {
            if ( valid_unum( p->unum() ) )
            {
                Data & d = M_teammate_data[p->unum() - 1];
                d.M_kicked = d.M_maybe_kick = p->isKicked();
                if ( d.M_kicked )
                {
                    ++candidates;
                }
            }
        }
        for ( const CoachPlayerObject * p : theirPlayers() )
        {
            if ( valid_unum( p->unum() ) )
            {
                Data & d = M_opponent_data[p->unum() - 1];
                d.M_kicked = d.M_maybe_kick = p->isKicked();
                if ( d.M_kicked )
                {
                    ++candidates;
                    // kicker keeps the last opponent candidate. Teammate candidates add to the
                    // count but never set kicker.
                    kicker = p->unum();
                }
            }
        }
    }
    else
    {
        const auto maybe_kick = [&]( Data & d )
        {
            if ( ! d.M_turned && ! d.M_tackling && d.M_pos.isValid() && P.distSquared( d.M_pos ) < max_kickable2 )
            {
                d.M_maybe_kick = true;
                return true;
            }
            return false;
        };
        for ( int i = 0; i < 11; ++i )
        {
            if ( maybe_kick( M_teammate_data[i] ) )
            {
                ++candidates;
            }
            if ( maybe_kick( M_opponent_data[i] ) )
            {
                ++candidates;
                kicker = i + 1;
            }
        }
    }

    // Types are ruled out only when the ball was kicked and exactly one player, an opponent, could
    // have done it. For example, one teammate and one opponent in reach give two candidates, and
    // nothing is concluded.
    if ( ! kicked || candidates != 1 || kicker == 0 )
    {
        return;
    }

    Data & d = M_opponent_data[kicker - 1];
    // A collided kicker is skipped, since its position may have been shifted.
    if ( d.M_collided )
    {
        return;
    }

    // Each type whose kickable area, plus a 0.001 tolerance, is shorter than the kicker's previous
    // distance to the ball is ruled out. For example, at a distance of 1.05 a type with area 1.0
    // is ruled out and a type with 1.1 is kept.
    const double dist = P.dist( d.M_pos );
    for ( std::size_t id = 0; id < d.M_invalid_flags.size(); ++id )
    {
        if ( d.M_invalid_flags[id] )
        {
            continue;
        }
        const PlayerType * type = PlayerTypeSet::instance().get( static_cast<int>( id ) );
        if ( type && type->kickableArea() + 0.001 < dist )
        {
            d.M_invalid_flags[id] = 1;
        }
    }
}

void
PlayerTypeAnalyzer::checkDecay()
{
    const double player_rand = ServerParam::instance().playerRand();

    for ( const CoachPlayerObject * p : theirPlayers() )
    {
        if ( ! valid_unum( p->unum() ) )
        {
            continue;
        }
        Data & d = M_opponent_data[p->unum() - 1];
        // Only players that turned, kicked or tackled are checked. For them the test assumes the
        // velocity changed by the type's decay alone, within noise.
        if ( d.M_collided || d.M_ignored || ! ( d.M_turned || d.M_kicked || d.M_tackling ) || ! d.M_pos.isValid() )
        {
            continue;
        }
        // Players that moved less than 0.01 m are skipped, as are players with near-zero previous
        // speed, whose noise bound would be zero.
        if ( p->pos().distSquared( d.M_pos ) < 0.0001 )
        {
            continue;
        }
        const double noise = d.M_vel.length() * player_rand;
        if ( noise < 0.00001 )
        {
            continue;
        }

        for ( std::size_t id = 0; id < d.M_invalid_flags.size(); ++id )
        {
            if ( d.M_invalid_flags[id] )
            {
                continue;
            }
            const PlayerType * type = PlayerTypeSet::instance().get( static_cast<int>( id ) );
            if ( ! type )
            {
                continue;
            }
            const double decay = type->playerDecay();
            // The observed velocity is compared with the previous velocity times decay, scaled
            // back by the decay. For example, with a previous velocity of (0.5,0), a randomness of
            // 0.1 gives a noise of 0.05. If the observed velocity is (0.2,0), decay 0.4 fits
            // exactly, while decay 0.5 gives |-0.05/0.5| = 0.1 and is ruled out.
            Vector2D diff = p->vel() - d.M_vel * decay;
            if ( std::fabs( decay ) > 0.000001 )
            {
                diff = diff / decay;
            }
            if ( diff.length() > noise + 0.0000001 )
            {
                d.M_invalid_flags[id] = 1;
            }
        }
    }
}

void
PlayerTypeAnalyzer::checkDash()
{
    const ServerParam & SP = ServerParam::instance();
    const double player_rand = SP.playerRand();

    for ( const CoachPlayerObject * p : theirPlayers() )
    {
        if ( ! valid_unum( p->unum() ) )
        {
            continue;
        }
        Data & d = M_opponent_data[p->unum() - 1];
        // Only players that did none of turn, kick or tackle are checked, and only if they were
        // neither ignored nor collided. Their movement is tested against what one dash of each
        // type could add.
        if ( d.M_turned || d.M_kicked || d.M_ignored || d.M_tackling || d.M_collided || ! d.M_pos.isValid() )
        {
            continue;
        }

        const Vector2D move = p->pos() - d.M_pos;
        const double unexplained = ( move - d.M_vel ).length();
        const double speed = p->vel().length();

        for ( std::size_t id = 0; id < d.M_invalid_flags.size(); ++id )
        {
            if ( d.M_invalid_flags[id] )
            {
                continue;
            }
            const PlayerType * type = PlayerTypeSet::instance().get( static_cast<int>( id ) );
            if ( ! type )
            {
                continue;
            }
            // The largest acceleration one dash can give this type: maximum effort times dash
            // power rate times maximum dash power.
            const double accel = type->effortMax() * type->dashPowerRate() * SP.maxDashPower();
            const double decay = type->playerDecay();
            // A type is ruled out if the movement not explained by the previous velocity exceeds
            // that acceleration plus a noise allowance derived from the current speed and decay.
            // It is also ruled out if the total movement exceeds its top speed widened twice by
            // the noise factor, plus the acceleration.
            if ( unexplained > ( speed / decay ) * player_rand / ( player_rand + 1.0 ) + accel + 0.0001 )
            {
                d.M_invalid_flags[id] = 1;
            }
            else if ( move.length()
                      > ( player_rand + 1.0 ) * ( type->realSpeedMax() * ( player_rand + 1.0 ) * decay + accel ) )
            {
                d.M_invalid_flags[id] = 1;
            }
        }
    }
}

void
PlayerTypeAnalyzer::checkTurnMoment()
{
    const ServerParam & SP = ServerParam::instance();
    // The larger magnitude of the two moment limits bounds the turn in either direction.
    const double max_moment = std::max( std::fabs( SP.maxMoment() ), std::fabs( SP.minMoment() ) );

    for ( const CoachPlayerObject * p : theirPlayers() )
    {
        if ( ! valid_unum( p->unum() ) )
        {
            continue;
        }
        Data & d = M_opponent_data[p->unum() - 1];
        if ( ! d.M_turned )
        {
            continue;
        }

        const double speed = d.M_vel.length();
        // Normalizing the change measures turns across the wrap correctly. For example, 170 to
        // -170 counts as 20 degrees.
        const double turn = std::fabs( AngleDeg::normalize( p->body() - d.M_body ) );
        for ( std::size_t id = 0; id < d.M_invalid_flags.size(); ++id )
        {
            if ( d.M_invalid_flags[id] )
            {
                continue;
            }
            const PlayerType * type = PlayerTypeSet::instance().get( static_cast<int>( id ) );
            if ( ! type )
            {
                continue;
            }
            // The allowed turn is the largest moment divided by one plus the previous speed times
            // the type's inertia moment, widened by the randomness and given a margin of about one
            // degree. For example, a moment of 180, speed 0.5, inertia 5 and randomness 0.1 allow
            // about 57.6 degrees, so a turn of 60 degrees rules the type out.
            if ( turn > max_moment / ( speed * type->inertiaMoment() + 1.0 ) * ( 1.0 + SP.playerRand() ) + 1.0001 )
            {
                d.M_invalid_flags[id] = 1;
            }
        }
    }
}

void
PlayerTypeAnalyzer::determine()
{
    const int n = type_count();
    const GameTime & now = M_world.time();

    for ( const CoachPlayerObject * p : theirPlayers() )
    {
        if ( ! valid_unum( p->unum() ) )
        {
            std::cerr << ANALYZER_FILE << ' ' << __LINE__ << " Illegal uniform number " << p->unum() << std::endl;
            continue;
        }
        Data & d = M_opponent_data[p->unum() - 1];
        // Only opponents still unknown (-1) and not ignored this cycle are decided.
        if ( d.M_type != -1 || d.M_ignored )
        {
            continue;
        }

        const int ruled_out = static_cast<int>( std::count( d.M_invalid_flags.begin(), d.M_invalid_flags.end(), 1 ) );
        // Every type ruled out is a contradiction, so the player's analysis starts over. With no
        // types known, n is 0, so each unknown opponent is reset this way on every analysed cycle.
        if ( ruled_out >= n )
        {
            std::cout << "[" << now.cycle() << ", " << now.stopped() << "] " << M_world.ourTeamName()
                      << " Coach: no player type for opponent " << p->unum() << ". restart analysis." << std::endl;
            d.reset();
        }
        else if ( ruled_out == n - 1 )
        {
            // Exactly one type remains, and it is the index of the first flag still 0. For
            // example, with 18 types and 17 ruled out, the one left is chosen.
            const int type = static_cast<int>( std::find( d.M_invalid_flags.begin(), d.M_invalid_flags.end(), 0 )
                                               - d.M_invalid_flags.begin() );
            std::cout << "[" << now.cycle() << ", " << now.stopped() << "] " << M_world.ourTeamName()
                      << " Coach: determined opponent " << p->unum() << " type = " << type << std::endl;
            d.M_type = type;
            M_used_count[type] += 1;
            // Once a type reaches its per-team limit, it is ruled out for every opponent still
            // unknown. Players already decided keep their type.
            if ( M_used_count[type] >= PlayerParam::instance().ptMax() )
            {
                for ( Data & other : M_opponent_data )
                {
                    if ( other.M_type == -1 && static_cast<std::size_t>( type ) < other.M_invalid_flags.size() )
                    {
                        other.M_invalid_flags[type] = 1;
                    }
                }
            }
        }
    }
}

void
PlayerTypeAnalyzer::saveLastState()
{
    // The ball and all seen players are stored for the next comparison. Players not seen in this
    // snapshot keep their older saved state.
    M_prev_ball_pos = M_world.ballPos();
    M_prev_ball_vel = M_world.ballVel();

    const auto save = []( Data * data, const std::vector<const CoachPlayerObject *> & players )
    {
        for ( const CoachPlayerObject * p : players )
        {
            if ( valid_unum( p->unum() ) )
            {
                Data & d = data[p->unum() - 1];
                d.M_pos = p->pos();
                d.M_vel = p->vel();
                d.M_body = p->body();
            }
        }
    };
    save( M_teammate_data, ourPlayers() );
    save( M_opponent_data, theirPlayers() );
}

}  // namespace dova
