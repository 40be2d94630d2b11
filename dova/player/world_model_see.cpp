// The world model's update from a see message: self, ball and players.

#include <dova/player/world_model.h>
#include <dova/common/process_reset.h>
#include <dova/player/world_model_internal.h>

#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/object_table.h>
#include <dova/player/penalty_kick_state.h>
#include <dova/player/visual_sensor.h>

#include <algorithm>
#include <cmath>

namespace dova {

using namespace world_model_internal;

// Decides whether see messages arrive in the frame opposite to the one the model stores. Outside a
// shoot-out this is true only for the right side (M_our_side == -1). With pk.fieldSide() == 1 the
// kicker always mirrors and the goalie never does; with -1 it is the reverse; other players follow
// their side. The kicker test comes first, so a goalie who is also the kicker follows the kicker
// rule. Example: a left-side goalie with fieldSide -1 gets true, while a left-side field player
// who is not the kicker gets false.
bool
WorldModel::mirrorSee() const
{
    const PenaltyKickState & pk = *M_penalty_kick_state;
    const bool right_side = ( M_our_side == -1 );
    // The kicker is matched by side as well as uniform number, so our player with the same number
    // as their kicker is not taken for the kicker.
    const bool kicker = ( pk.kickerSide() == M_our_side
                          && pk.kickerUnum() == M_self.unum() );

    if ( pk.fieldSide() == 1 )
    {
        if ( kicker ) return true;
        if ( M_self.goalie() ) return false;
        return right_side;
    }
    if ( pk.fieldSide() == -1 )
    {
        if ( kicker ) return false;
        if ( M_self.goalie() ) return true;
        return right_side;
    }
    return right_side;
}

void
WorldModel::followSeeFrame( const bool mirrored_before )
{
    // Compares the caller's earlier mirror decision with the current one; only a change turns the
    // memory, so a call with an unchanged decision does nothing.
    if ( mirrorSee() == mirrored_before )
    {
        return;
    }

    // In a shoot-out the taker and the goalies see the pitch from the other
    // side than the rest of their team. Everything remembered from the old
    // frame turns with it, or the next sighting of the self would place the
    // self and the remembered ball on opposite sides.
    debugLog.addText( Logger::WORLD,
                      "dova/player/world_model (followSeeFrame) the see frame turned; mirror the memory" );
    M_self.mirrorFrame();
    M_ball.mirrorFrame();
    for ( PlayerCont * players : { &M_teammates, &M_opponents, &M_unknown_players } )
    {
        for ( PlayerObject & p : *players ) p.mirrorFrame();
    }
    // Entry i of M_dir_count covers the sector starting at -180 + i * DIR_STEP, so turning the
    // frame by 180 degrees shifts every entry by half the array. std::rotate makes the old entry
    // at DIR_CONF_DIVS / 2 the new first one. Example with 8 sectors of 45 degrees: the old sector
    // at 0 degrees (index 4) becomes index 0 at -180 degrees, its mirror.
    std::rotate( M_dir_count.begin(), M_dir_count.begin() + DIR_CONF_DIVS / 2, M_dir_count.end() );
    for ( ViewArea & area : M_view_area_cont )
    {
        // Invalid origins stay invalid. A valid origin is reflected through the centre and its
        // view direction is turned by 180 degrees, so each remembered area covers the mirrored
        // region.
        if ( area.origin_.isValid() ) area.origin_ = -area.origin_;
        area.angle_ += 180.0;
    }
}

// Returns false only when face or position estimation fails. A true result with an invalid
// position still updates the face and velocity direction but leaves the self's position untouched.
bool
WorldModel::updateSelfBySee( const VisualSensor & see,
                             const SenseBodySensor & sense,
                             const GameTime & current )
{
    const bool mirror = mirrorSee();

    double face = -360.0;
    double face_err = 0.0;
    if ( ! M_localize->estimateSelfFace( see, &face, &face_err ) )
    {
        return false;
    }

    // Localisation works in the see message's own frame, so the unmirrored face goes to
    // localizeSelf; only the values stored in the model are turned by 180 degrees.
    const double raw_face = face;
    if ( mirror )
    {
        face = AngleDeg::normalize( face + 180.0 );
    }

    // The face error is capped at 180 degrees before it is stored.
    M_self.updateAngleBySee( face, std::min( face_err, 180.0 ), current );
    // Runs after the face update and before position localisation, so it happens even when
    // localizeSelf then fails.
    M_self.updateVelDirAfterSee( sense, current );

    Vector2D pos = Vector2D::INVALID;
    Vector2D pos_err( 0.0, 0.0 );
    if ( ! M_localize->localizeSelf( see, raw_face, face_err, &pos, &pos_err ) )
    {
        return false;
    }

    // Mirroring is a point reflection through the centre: (10, -5) becomes (-10, 5).
    if ( mirror && pos.isValid() )
    {
        pos = -pos;
    }

    if ( pos.isValid() )
    {
        M_self.updatePosBySee( pos, pos_err, face, std::min( face_err, 180.0 ), current );
    }
    return true;
}

// Without a valid self face no ball sighting can be turned into the model's frame, so the ball
// keeps its aged memory. With a face but no self position only the relative position, and perhaps
// the velocity, is stored. Otherwise the absolute position is self position plus relative
// position. The velocity is taken in this order: seen velocity, then a value fixed by the game
// mode, then an estimate from past relative positions.
void
WorldModel::updateBallBySee( const VisualSensor & see,
                             const ActionEffector & act,
                             const GameTime & current )
{
    (void)current;
    if ( ! M_self.faceValid()
         || see.balls().empty() )
    {
        return;
    }

    const ServerParam & SP = ServerParam::instance();

    Vector2D rpos = Vector2D::INVALID;
    Vector2D rpos_err( 0.0, 0.0 );
    Vector2D rvel = Vector2D::INVALID;
    Vector2D rvel_err( 0.0, 0.0 );

    if ( ! M_localize->localizeBallRelative( see, M_self.face().degree(), M_self.faceError(),
                                             &rpos, &rpos_err, &rvel, &rvel_err )
         || ! rpos.isValid() )
    {
        return;
    }

    const double seen_dist = see.balls().front().dist;

    if ( ! M_self.posValid() )
    {
        // Treats rposCount() == 1 as a last relative sighting one cycle old. The ball then moved
        // by rpos - rposPrev + lastMove in one cycle, and multiplying by ball decay gives its
        // velocity now. Example: rposPrev (2, 0), rpos (2.5, 0), self move (0.3, 0), decay 0.94
        // gives (0.8, 0) * 0.94 = (0.752, 0). A ball seen no farther than player size + ball size
        // + 0.1 is skipped.
        if ( M_ball.rposCount() == 1
             && seen_dist > M_self.playerType().playerSize() + SP.ballSize() + 0.1
             && M_self.lastMove().isValid()
             && M_ball.rposPrev().isValid() )
        {
            const Vector2D vel = ( rpos - M_ball.rposPrev() + M_self.lastMove() ) * SP.ballDecay();
            const Vector2D vel_err = ( rpos_err + M_self.velError() ) * SP.ballDecay();
            M_ball.updateOnlyVel( vel, vel_err, 1 );
        }
        M_ball.updateOnlyRelativePos( rpos, rpos_err );
        return;
    }

    Vector2D pos = M_self.pos() + rpos;
    const Vector2D pos_err = M_self.posError() + rpos_err;
    Vector2D vel = Vector2D::INVALID;
    Vector2D vel_err( 0.0, 0.0 );
    // 1000 marks the velocity age as unknown until one of the sources below sets it.
    int vel_count = 1000;

    if ( rvel.isValid()
         && M_self.velValid() )
    {
        vel = M_self.vel() + rvel;
        vel_err = rvel_err + M_self.velError();
        vel_count = 0;
    }

    // Only PlayOn, GoalKick and PenaltyTaken keep the seen values. At kick-off the ball is put at
    // rest at the centre, in a kick-in it is put on the touchline on the side of the seen y, and
    // in every other mode it is put at rest where it was seen.
    switch ( M_game_mode.type() )
    {
    case GameMode::PlayOn:
    case GameMode::GoalKick:
    case GameMode::PenaltyTaken:
        break;
    case GameMode::KickOff:
        pos = Vector2D( 0.0, 0.0 );
        vel = Vector2D( 0.0, 0.0 );
        vel_count = 0;
        break;
    case GameMode::KickIn:
        // Example: if the half width were 34, a seen y of 33.2 becomes 34 and -30.1 becomes -34; a
        // y of exactly 0 stays as seen.
        if ( pos.y > 0.0 ) pos.y = SP.pitchHalfWidth();
        if ( pos.y < 0.0 ) pos.y = -SP.pitchHalfWidth();
        vel = Vector2D( 0.0, 0.0 );
        vel_count = 0;
        break;
    default:
        vel = Vector2D( 0.0, 0.0 );
        vel_count = 0;
        break;
    }

    // Only PlayOn, GoalKick and PenaltyTaken without a usable seen velocity get this far.
    if ( ! vel.isValid() )
    {
        estimateBallVelocity( see, act, rpos, rpos_err, vel, vel_err, vel_count );
    }

    // Without any velocity source only the positions are updated.
    if ( ! vel.isValid() )
    {
        M_ball.updatePos( pos, pos_err, M_self.posCount(), rpos, rpos_err );
    }
    else
    {
        M_ball.updateAll( pos, pos_err, M_self.posCount(), rpos, rpos_err,
                          vel, vel_err, vel_count );
    }
}

// Writes vel, vel_err and vel_count only when it accepts a new value; otherwise they stay as
// given, and the caller reads an invalid vel as no velocity found.
void
WorldModel::estimateBallVelocity( const VisualSensor & see,
                                  const ActionEffector & act,
                                  const Vector2D & rpos,
                                  const Vector2D & rpos_err,
                                  Vector2D & vel,
                                  Vector2D & vel_err,
                                  int & vel_count )
{
    // after a jump the ball's earlier relative positions were seen from
    // another place: their difference is the jump, not the ball's move
    if ( M_self.playerCollided()
         || M_self.postCollided()
         || M_self.posJumped()
         || see.balls().empty() )
    {
        return;
    }

    const ServerParam & SP = ServerParam::instance();
    const double seen_dist = see.balls().front().dist;
    const double decay = SP.ballDecay();

    if ( M_ball.rposCount() == 1 )
    {
        // The same one-cycle difference as in updateBallBySee, here applied only to a ball seen
        // closer than 3.15.
        if ( seen_dist < 3.15
             && M_ball.rposPrev().isValid()
             && M_self.velValid()
             && M_self.lastMove().isValid() )
        {
            const Vector2D v = ( rpos - M_ball.rposPrev() + M_self.lastMove() ) * decay;
            // When the ball's velocity was seen at most two cycles ago, both sightings are farther
            // than 1.5, and the difference agrees with the stored velocity within 0.1 on each
            // axis, nothing is written.
            if ( M_ball.seenVelCount() <= 2
                 && M_ball.rposPrev().length() > 1.5
                 && seen_dist > 1.5
                 && std::fabs( v.x - M_ball.vel().x ) < 0.1
                 && std::fabs( v.y - M_ball.vel().y ) < 0.1 )
            {
                // the current estimate is as good: keep it
                return;
            }
            vel = v;
            vel_err = ( rpos_err + M_self.velError() ) * decay;
            vel_count = 1;
        }
    }
    else if ( M_ball.rposCount() == 2 )
    {
        // A two-cycle difference between the current sighting and seenRelPos. It is skipped when
        // the last body command was a kick, since the displacement would then not come from one
        // decaying velocity.
        if ( seen_dist < 3.15
             && act.lastBodyCommandType() != PlayerCommand::KICK
             && M_ball.seenRelPos().isValid()
             && M_ball.seenRelPos().length() < 3.15
             && M_self.velValid()
             && M_self.lastMove( 0 ).isValid()
             && M_self.lastMove( 1 ).isValid() )
        {
            // With velocity u at the start, two cycles move the ball u + u * decay, and its
            // velocity now is u * decay^2, so the displacement is scaled by decay^2 / (1 + decay).
            // Example: a displacement of (1.94, 0) with decay 0.94 gives u = 1.0 and a result of
            // (0.8836, 0).
            const Vector2D v = ( rpos - M_ball.seenRelPos()
                                 + M_self.lastMove( 0 ) + M_self.lastMove( 1 ) )
                               * ( decay * decay / ( 1.0 + decay ) );
            const double v_len = v.length();
            const double w = M_ball.vel().length();
            // The new value is dropped when its length exceeds the stored speed w by more than
            // 0.1, falls below (1 - 2 * ballRand) * w - 0.1, or lies farther than 2 * ballRand * w
            // + 0.1 from the stored vector. Example: w = 1 and ballRand 0.05 accept lengths from
            // 0.8 to 1.1 within 0.2 of the stored velocity.
            if ( v_len > w + 0.1
                 || v_len < ( 1.0 - 2.0 * SP.ballRand() ) * w - 0.1
                 || v.dist( M_ball.vel() ) > 2.0 * SP.ballRand() * w + 0.1 )
            {
                return;
            }
            vel = v;
            vel_err = ( rpos_err * 2.0 + M_self.velError() ) * decay;
            vel_count = 2;
        }
    }
}

// Needs the self's face and position, since every seen player is placed relative to them.
// Opponents are matched first, then teammates, then players of unknown side. Each matched object
// is moved from its old list into a new one, so it cannot be matched twice in one see. The new
// lists are appended to the old ones afterwards.
void
WorldModel::updatePlayersBySee( const VisualSensor & see )
{
    if ( ! M_self.faceValid()
         || ! M_self.posValid() )
    {
        return;
    }

    PlayerCont new_teammates;
    PlayerCont new_opponents;
    PlayerCont new_unknown;

    const double face = M_self.face().degree();
    const double face_err = M_self.faceError();
    const int their_side = theirSide();

    Localization::LocalizedPlayer lp;

    for ( const VisualSensor::PlayerCont * cont : { &see.opponents(), &see.unknownOpponents() } )
    {
        for ( const VisualSensor::SeenPlayer & p : *cont )
        {
            // Resets lp so that no field from the previous seen player is carried into this
            // localisation.
            lp = Localization::LocalizedPlayer();
            if ( ! M_localize->localizePlayer( p, face, face_err, M_self.pos(), M_self.vel(), &lp ) )
            {
                continue;
            }
            // The same call serves numbered and unnumbered opponents; matchKnownSidePlayer looks
            // for the number first and falls back to distance.
            matchKnownSidePlayer( their_side, lp, p.dist, M_opponents, M_unknown_players, new_opponents );
        }
    }

    for ( const VisualSensor::PlayerCont * cont : { &see.teammates(), &see.unknownTeammates() } )
    {
        for ( const VisualSensor::SeenPlayer & p : *cont )
        {
            lp = Localization::LocalizedPlayer();
            if ( ! M_localize->localizePlayer( p, face, face_err, M_self.pos(), M_self.vel(), &lp ) )
            {
                continue;
            }
            matchKnownSidePlayer( M_our_side, lp, p.dist, M_teammates, M_unknown_players, new_teammates );
        }
    }

    for ( const VisualSensor::SeenPlayer & p : see.unknownPlayers() )
    {
        lp = Localization::LocalizedPlayer();
        if ( ! M_localize->localizePlayer( p, face, face_err, M_self.pos(), M_self.vel(), &lp ) )
        {
            continue;
        }
        matchUnknownSidePlayer( lp, p.dist, new_teammates, new_opponents, new_unknown );
    }

    // splice moves the nodes without copying them, so matched and new objects follow the unmatched
    // old ones.
    M_teammates.splice( M_teammates.end(), new_teammates );
    M_opponents.splice( M_opponents.end(), new_opponents );
    M_unknown_players.splice( M_unknown_players.end(), new_unknown );

    // keep at most 10 teammates and 15 opponents, the freshest
    std::vector< PlayerObject * > order;
    order.reserve( 32 );

    std::size_t kept_teammates = 0;
    std::size_t kept_opponents = 0;
    const std::pair< PlayerCont *, std::size_t > limits[] = { { &M_teammates, 10 },
                                                              { &M_opponents, 15 } };
    for ( const auto & lim : limits )
    {
        order.clear();
        for ( PlayerObject & p : *lim.first ) order.push_back( &p );
        // Entries past the limit in goalie_first order are passed to forget() rather than erased
        // here.
        std::sort( order.begin(), order.end(), goalie_first );
        for ( std::size_t i = lim.second; i < order.size(); ++i )
        {
            order[i]->forget();
        }
        ( lim.first == &M_teammates ? kept_teammates : kept_opponents )
            = std::min( order.size(), lim.second );
    }

    M_unknown_players.sort( []( const PlayerObject & a,
                                const PlayerObject & b )
                            { return goalie_first( &a, &b ); } );
    // Drops unknown players from the back of their goalie_first order while the total exceeds 25;
    // for example 10 + 14 + 3 = 27 drops two. The loop stops at the first entry seen this cycle
    // (posCount 0), so the total can stay above 25.
    while ( ! M_unknown_players.empty()
            && kept_teammates + kept_opponents + M_unknown_players.size() > 25
            && M_unknown_players.back().posCount() != 0 )
    {
        M_unknown_players.pop_back();
    }

    // Objects whose posCount has reached the threshold are removed from both side lists.
    const int thr = PlayerObject::posCountThr();
    for ( PlayerCont * cont : { &M_teammates, &M_opponents } )
    {
        cont->remove_if( [thr]( const PlayerObject & p )
                         { return p.posCount() >= thr; } );
    }
}

// Finds the old object for a seen player whose side is known. An exact uniform-number match in
// old_known is taken at once. Otherwise the nearest object within its movement gate is searched in
// both old lists; the strictly nearer list wins. When no candidate fits, or both lists tie, a new
// object is created. The chosen object is moved into new_known.
void
WorldModel::matchKnownSidePlayer( const int side,
                                  const Localization::LocalizedPlayer & player,
                                  const double & seen_dist,
                                  PlayerCont & old_known,
                                  PlayerCont & old_unknown,
                                  PlayerCont & new_known )
{
    // speed_rate is computed on the first call as 1.1 times the maximum player speed and reused
    // after that; it is the distance per unseen cycle that the gate allows.
    static FirstUseValue< double > s_speed_rate;
    const double speed_rate = s_speed_rate.get( []()
                                                { return ServerParam::instance().playerSpeedMax() * 1.1; } );

    // The quantisation error of the seen distance widens the gate on both sides.
    const double dist_err = seen_dist_error_range( seen_dist, ServerParam::instance().quantizeStep() );

    if ( player.unum != -1 )
    {
        for ( PlayerCont::iterator it = old_known.begin(); it != old_known.end(); ++it )
        {
            if ( it->unum() == player.unum )
            {
                it->updateBySee( side, player );
                new_known.splice( new_known.end(), old_known, it );
                return;
            }
        }
    }

    // 100 stands for no candidate: a distance of 100 or more is never accepted.
    double min_known = 100.0;
    PlayerCont::iterator known = old_known.end();
    for ( PlayerCont::iterator it = old_known.begin(); it != old_known.end(); ++it )
    {
        // An old object with a different known number is skipped; when either side has no number
        // the match is by distance alone.
        if ( it->unum() != -1
             && player.unum != -1
             && it->unum() != player.unum )
        {
            continue;
        }
        const double d = it->pos().dist( player.pos );
        // The gate grows with the cycles the object went unseen. Example: posCount 3, speed_rate
        // 1.155 and dist_err 0.5 give 3.465 + 1.0 + 2.0 = 6.465.
        const double tol = it->posCount() * speed_rate + 2.0 * dist_err + 2.0;
        if ( d <= tol && d < min_known )
        {
            min_known = d;
            known = it;
        }
    }

    double min_unknown = 100.0;
    PlayerCont::iterator unknown = old_unknown.end();
    for ( PlayerCont::iterator it = old_unknown.begin(); it != old_unknown.end(); ++it )
    {
        const double d = it->pos().dist( player.pos );
        const double tol = it->posCount() * speed_rate + 2.0 * dist_err + 2.0;
        if ( d <= tol && d < min_unknown )
        {
            min_unknown = d;
            unknown = it;
        }
    }

    // The unknown list wins only when strictly nearer and the known list likewise, so an exact tie
    // of two candidates falls through to a new object.
    if ( unknown != old_unknown.end()
         && min_unknown < min_known )
    {
        unknown->updateBySee( side, player );
        new_known.splice( new_known.end(), old_unknown, unknown );
    }
    else if ( known != old_known.end()
              && min_known < min_unknown )
    {
        known->updateBySee( side, player );
        new_known.splice( new_known.end(), old_known, known );
    }
    else
    {
        new_known.emplace_back( side, player );
    }
}

// For a seen player of unknown side, finds the nearest object within its gate in each of
// teammates, opponents and unknown players. The list it is taken from gives its side: ours,
// theirs, or 0. Without a match a new unknown object is stored.
void
WorldModel::matchUnknownSidePlayer( const Localization::LocalizedPlayer & player,
                                    const double & seen_dist,
                                    PlayerCont & new_teammates,
                                    PlayerCont & new_opponents,
                                    PlayerCont & new_unknown )
{
    static FirstUseValue< double > s_speed_rate;
    const double speed_rate = s_speed_rate.get( []()
                                                { return ServerParam::instance().playerSpeedMax() * 1.1; } );

    const double dist_err = seen_dist_error_range( seen_dist, ServerParam::instance().quantizeStep() );
    // Players seen closer than 3.2 get a base gate of 0.2, others 2.0, plus twice the distance
    // error; each candidate adds its posCount * speed_rate.
    const double base = ( seen_dist < 3.2 ? 0.2 : 2.0 ) + 2.0 * dist_err;

    auto nearest = [&]( PlayerCont & cont,
                        double * min_dist ) -> PlayerCont::iterator
    {
        *min_dist = 100.0;
        PlayerCont::iterator best = cont.end();
        for ( PlayerCont::iterator it = cont.begin(); it != cont.end(); ++it )
        {
            const double d = it->pos().dist( player.pos );
            if ( d <= base + it->posCount() * speed_rate
                 && d < *min_dist )
            {
                *min_dist = d;
                best = it;
            }
        }
        return best;
    };

    // A list without a candidate leaves its distance at 100, which the tests below compare like
    // any other distance.
    double dt = 100.0, d_o = 100.0, du = 100.0;
    const PlayerCont::iterator t = nearest( M_teammates, &dt );
    const PlayerCont::iterator o = nearest( M_opponents, &d_o );
    const PlayerCont::iterator u = nearest( M_unknown_players, &du );

    int choice = 0;  // 1 teammate, 2 opponent, 3 unknown
    // The three tests run in order, and a later true test overrides an earlier one. Example:
    // teammate at 2, opponent at 6, no unknown (100): the first test gives 1, then 2 > 0.5 * 6 - 3
    // = 0 and 6 < 100 hold, so the result is 2.
    if ( t != M_teammates.end() && dt < d_o && dt < du ) choice = 1;
    if ( o != M_opponents.end() && dt > 0.5 * d_o - 3.0 && d_o < du ) choice = 2;
    if ( u != M_unknown_players.end() && dt > 0.5 * du - 3.0 && d_o > du ) choice = 3;

    switch ( choice )
    {
    case 1:
        t->updateBySee( M_our_side, player );
        new_teammates.splice( new_teammates.end(), M_teammates, t );
        break;
    case 2:
        o->updateBySee( theirSide(), player );
        new_opponents.splice( new_opponents.end(), M_opponents, o );
        break;
    case 3:
        u->updateBySee( 0, player );
        new_unknown.splice( new_unknown.end(), M_unknown_players, u );
        break;
    default:
        new_unknown.emplace_back( 0, player );
        break;
    }
}

}  // namespace dova
