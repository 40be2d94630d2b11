// The world model's update entry points: one per message kind and around the decision.

#include <dova/player/world_model.h>
#include <dova/player/world_model_internal.h>

#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/visual_sensor.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

namespace dova {

using namespace world_model_internal;

namespace {

// The server moves a goalie who caught the ball to touch it where it was,
// turns him to face it and stops him (the sense_body that follows tells
// the stop).
void
take_catch( SelfObject & self,
            const Vector2D & ball_pos,
            const GameTime & current )
{
    // Starts from the position before the catch; a ball on that very point gives no direction, so
    // the self is left unchanged.
    const Vector2D to_ball = ball_pos - self.prevPos();
    const double dist = to_ball.length();
    if ( dist < 1.0e-6 )
    {
        return;
    }

    // touch is the distance less ball and player sizes, so the self ends where the two just touch.
    // Example: distance 1.5, ball size 0.085 and player size 0.3 move the self 1.115 toward the
    // ball.
    const double touch = dist - ServerParam::instance().ballSize() - self.playerType().playerSize();
    self.updateByCollision( self.prevPos() + to_ball * ( touch / dist ), self.posError() );
    // The face is the direction to the ball plus the neck angle; the face error is kept.
    self.updateAngleBySee( ( to_ball.angle() + self.neck() ).degree(), self.faceError(), current );
}

}  // namespace

// Advances the model by one cycle from the last commands. The other entry points call it whenever
// M_time lags current; a second call in the same cycle only reports and returns.
void
WorldModel::updateInternal( const ActionEffector & act,
                            const GameTime & current )
{
    if ( M_time == current )
    {
        reportPrefix( std::cerr );
        std::cerr << current << "internal update called twice ??" << std::endl;
        return;
    }

    M_time = current;

    M_self.update( act, current );
    // the referee has told of our goalie's catch before this update
    if ( act.lastBodyCommandType() == PlayerCommand::CATCH
         && M_self.goalie()
         && M_game_mode.type() == GameMode::GoalieCatchBall
         && M_game_mode.side() == M_our_side
         && M_game_mode.time() == act.lastActionTime() )
    {
        // take_catch reads the ball position before M_ball.update advances it.
        take_catch( M_self, M_ball.pos(), current );
    }
    M_ball.update( act, M_game_mode );

    // These pointer containers are emptied each cycle, so nothing from last cycle's lists survives
    // into this one's.
    M_teammates_from_self.clear();
    M_opponents_from_self.clear();
    M_teammates_from_ball.clear();
    M_opponents_from_ball.clear();
    M_all_players.clear();
    M_our_players.clear();
    M_their_players.clear();
    M_our_player_array.fill( nullptr );
    M_their_player_array.fill( nullptr );

    // Before kick-off, and after a goal while stopped() is at most 20, every remembered player is
    // dropped: stopped() 20 still clears, 21 does not.
    if ( M_game_mode.type() == GameMode::BeforeKickOff
         || ( M_game_mode.type() == GameMode::AfterGoal
              && current.stopped() <= 20 ) )
    {
        M_teammates.clear();
        M_opponents.clear();
        M_unknown_players.clear();
    }

    // Each object ages by one cycle, and those whose posCount reaches the threshold are removed.
    const int thr = PlayerObject::posCountThr();
    for ( PlayerCont * cont : { &M_teammates, &M_opponents, &M_unknown_players } )
    {
        for ( PlayerObject & p : *cont )
        {
            p.updateCounts();
        }
        cont->remove_if( [thr]( const PlayerObject & p )
                         { return p.posCount() >= thr; } );
    }

    // Direction counts age by one and are capped at 10, so 10 means seen 10 or more cycles ago.
    for ( int & c : M_dir_count )
    {
        c = std::min( c + 1, 10 );
    }

    // The view history keeps its length: the oldest area is dropped and an empty one (width -1,
    // invalid origin) is added for this cycle, which a see may fill. checkGhost and
    // pointSeenCyclesAgo skip areas with no width or no origin.
    M_view_area_cont.pop_back();
    M_view_area_cont.push_front( ViewArea( -1.0, Vector2D::INVALID, AngleDeg( 0.0 ), current ) );
    M_view_grid_map.incrementAll();
}

// Guarded by M_sense_body_time so each sense_body is applied once. The self and localisation are
// updated only when the message belongs to current.
void
WorldModel::updateAfterSense( const SenseBodySensor & sense,
                              const ActionEffector & act,
                              const GameTime & current )
{
    if ( M_sense_body_time == current )
    {
        reportPrefix( std::cerr );
        std::cerr << current << " world.updateAfterSense: called twice" << std::endl;
        debugLog.addText( Logger::WORLD, "world.updateAfterSense: called twice" );
        return;
    }

    M_sense_body_time = sense.time();
    debugLog.addText( Logger::WORLD, "*************** updateAfterSense ***************" );

    if ( sense.time() == current )
    {
        M_self.updateAfterSense( sense, act, current );
        M_localize->updateBySenseBody( sense );
    }

    if ( valid_unum( M_self.unum() ) )
    {
        // The own card comes from sense_body; valid_unum guards the index unum - 1.
        M_teammate_card[M_self.unum() - 1] = sense.card();
    }

    // The cycle advance runs after the self update when no other entry point has run it for
    // current.
    if ( M_time != current )
    {
        debugLog.addText( Logger::WORLD, "%s (updateAfterSense) internal update", FILE_TAG );
        updateInternal( act, current );
    }
}

// Advances the cycle first if needed, then applies at most one see per cycle. When a fullstate
// already arrived this cycle, only the view area and direction counts are recorded and the seen
// objects are ignored.
void
WorldModel::updateAfterSee( const VisualSensor & see,
                            const SenseBodySensor & sense,
                            const ActionEffector & act,
                            const GameTime & current )
{
    if ( M_time != current )
    {
        updateInternal( act, current );
    }

    if ( M_see_time == current )
    {
        reportPrefix( std::cerr );
        std::cerr << current << " (updateAfterSee) : called twice " << std::endl;
        return;
    }

    M_see_time = current;
    debugLog.addText( Logger::WORLD, "*************** updateAfterSee *****************" );

    if ( M_fullstate_time == current )
    {
        const ViewArea varea( ViewWidth::viewAngle( M_self.viewWidth() ),
                              M_self.pos(), M_self.face(), current );
        M_view_area_cont.front() = varea;
        updateDirCount( varea );
        return;
    }

    if ( M_their_team_name.empty()
         && ! see.theirTeamName().empty() )
    {
        M_their_team_name = see.theirTeamName();
    }

    // Order matters: the ball needs the face and position set by the self update, and players need
    // both.
    updateSelfBySee( see, sense, current );
    updateBallBySee( see, act, current );
    updatePlayersBySee( see );

    // A low-quality view or an uncertain self position (posCount above 10) records no view area,
    // so ghost checks, direction counts and the grid map are skipped and this cycle's area stays
    // empty.
    if ( M_self.posCount() > 10
         || M_self.viewQuality() != ViewQuality::HIGH )
    {
        return;
    }

    const ViewArea varea( ViewWidth::viewAngle( M_self.viewWidth() ),
                          M_self.pos(), M_self.face(), current );
    M_view_area_cont.front() = varea;
    checkGhost( varea );
    updateDirCount( varea );
    M_view_grid_map.update( current, varea );
}

// Records with an invalid number are reported and skipped. On our side the record for the self
// updates only the self. Each other record updates the object with the same number, and an object
// is appended when none has it.
void
WorldModel::updatePlayersByFullstate( const FullstateSensor::PlayerCont & records,
                                      const bool ours,
                                      const ActionEffector & act,
                                      const Vector2D & ball_pos )
{
    PlayerCont & cont = ( ours ? M_teammates : M_opponents );

    for ( const FullstateSensor::PlayerRecord & p : records )
    {
        if ( ! valid_unum( p.unum ) )
        {
            debugLog.addText( Logger::WORLD, "%s (updateAfterFullstate) illegal unum %d",
                              FILE_TAG, p.unum );
            std::cerr << ( ours
                               ? " (updateAfterFullstate) illegal teammate unum. "
                               : " (updateAfterFullstate) illegal opponent unum. " )
                      << p.unum << std::endl;
            continue;
        }

        if ( ours )
        {
            M_teammate_types[p.unum - 1] = p.type;
            M_teammate_card[p.unum - 1] = p.card;
            if ( p.unum == M_self.unum() )
            {
                M_self.updateByFullstate( p, act, M_time );
                continue;
            }
        }
        else
        {
            M_opponent_types[p.unum - 1] = p.type;
            M_opponent_card[p.unum - 1] = p.card;
        }

        PlayerCont::iterator it = std::find_if( cont.begin(), cont.end(),
                                                [&p]( const PlayerObject & o )
                                                {
                                                    return o.unum() == p.unum;
                                                } );
        if ( it == cont.end() )
        {
            cont.emplace_back();
            it = std::prev( cont.end() );
        }
        it->updateByFullstate( p, M_self.pos(), ball_pos );
        // the truth holds at once, also before the next decision
        it->setCard( p.card );
        it->setPlayerType( p.type );
    }
}

void
WorldModel::updateAfterFullstate( const FullstateSensor & fullstate,
                                  const ActionEffector & act,
                                  const GameTime & current )
{
    if ( M_time != current )
    {
        updateInternal( act, current );
    }

    if ( M_fullstate_time == current )
    {
        reportPrefix( std::cerr );
        std::cerr << current << " (updateAfterFullstate) called twice " << std::endl;
        return;
    }

    M_fullstate_time = current;
    debugLog.addText( Logger::WORLD, "*************** updateAfterFullstate ***************" );

    // Side 1 reads the left players as ours. Every fullstate record carries a number, so the
    // unnumbered unknown-side objects are dropped.
    const bool left = ( M_our_side == 1 );
    M_unknown_players.clear();

    // the self first, so that the others are placed relative to its new position
    updatePlayersByFullstate( left ? fullstate.leftPlayers() : fullstate.rightPlayers(),
                              true, act, fullstate.ballPos() );
    updatePlayersByFullstate( left ? fullstate.rightPlayers() : fullstate.leftPlayers(),
                              false, act, fullstate.ballPos() );

    M_ball.updateByFullstate( fullstate.ballPos(), fullstate.ballVel(), M_self.pos() );
}

// Order matters: hearing, collisions and numbers first, then cards and types, ball and self
// relations, containers, lines, last kicker and the intercept table. The kickable state comes last
// because it takes the reach cycles from the intercept table.
void
WorldModel::updateJustBeforeDecision( const ActionEffector & act,
                                      const GameTime & current )
{
    if ( M_time != current )
    {
        updateInternal( act, current );
    }

    // The set-play count restarts in the cycle of a wait request and otherwise grows by one per
    // call.
    if ( M_audio_memory->waitRequestTime() == current )
    {
        M_setplay_count = 0;
    }
    else
    {
        ++M_setplay_count;
    }

    updateBallByHear( act );
    updateTheirGoalieByHear();
    updatePlayerByHear();
    updateCollision();
    estimateUnknownUnum();

    updatePlayerCard();
    updatePlayerType();

    M_ball.updateSelfRelated( M_self );
    M_self.updateBallInfo( M_ball );

    updatePlayerContainers();

    if ( M_exist_kickable_opponent
         && ! M_self.isKickable() )
    {
        // Runs before updateInterceptTable, so the table below works with this changed ball.
        M_ball.setOpponentControlEffect();
        debugLog.addText( Logger::WORLD,
                          "%s (updateJustBeforeDecision) exist kickable opp. ball vel is set to 0.",
                          FILE_TAG );
    }

    updateOurOffenseLine();
    updateOurDefenseLine();
    updateTheirOffenseLine();
    updateTheirDefenseLine();
    updateOffsideLine();
    updatePlayerLines();

    updateLastKicker();

    updateInterceptTable();

    // The history is pushed after all updates, so it holds this cycle's final ball state.
    M_ball.pushHistory();

    M_self.updateKickableState( M_ball,
                                M_intercept_table->selfReachCycle(),
                                M_intercept_table->teammateReachCycle(),
                                M_intercept_table->opponentReachCycle() );
}

// Records the commands just chosen, so the self's view mode, pointing target and attention target
// match what was sent.
void
WorldModel::updateJustAfterDecision( const ActionEffector & act )
{
    if ( const PlayerChangeViewCommand * view = act.changeViewCommand() )
    {
        M_self.setViewMode( view->width(), view->quality() );
    }

    if ( act.pointtoCommand() )
    {
        M_self.setPointto( act.pointtoPos(), M_time );
    }

    if ( const PlayerAttentiontoCommand * att = act.attentiontoCommand() )
    {
        // the command keeps its target only in its text
        std::ostringstream os;
        att->print( os );
        const std::string text = os.str();

        char side[8];
        int unum = 0;
        // %7s bounds the side word to the 8-byte buffer. "our" selects our side and any other word
        // theirs; text that does not parse clears the target with (0, 0). Example: "(attentionto
        // opp 7)" sets their side, number 7.
        if ( std::sscanf( text.c_str(), "(attentionto %7s %d)", side, &unum ) == 2 )
        {
            M_self.setAttentionto( ( std::strcmp( side, "our" ) == 0
                                         ? M_our_side
                                         : theirSide() ),
                                   unum );
        }
        else
        {
            M_self.setAttentionto( 0, 0 );
        }
    }
}

}  // namespace dova
