// The player agent's command requests.

#include <dova/player/player_agent.h>
#include <dova/player/player_agent_internal.h>

#include <dova/action/arm_action.h>
#include <dova/action/neck_action.h>
#include <dova/action/soccer_intention.h>
#include <dova/action/view_action.h>
#include <dova/common/logger.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/see_state.h>

#include <algorithm>
#include <iostream>

namespace dova {

using namespace player_agent_internal;

// Returns true while a tackle or charge expiry count is positive. The body commands below are
// refused during that time.
bool
PlayerAgent::Impl::isTacklePeriod( const char * op )
{
    const SelfObject & self = agent_.world().self();
    // The larger count is used only in the log text.
    const int count = std::max( self.tackleExpires(), self.chargedExpires() );
    if ( self.tackleExpires() > 0
         || self.chargedExpires() > 0 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/player/player_agent: agent->%s. but in tackle expire period  %d",
                          op, count );
        longPrefix( std::cerr ) << " Now Tackle expire period" << std::endl;
        return true;
    }
    return false;
}

// Like the other do* methods, this only queues the command in the effector. action() sends it in
// the cycle's datagram.
bool
PlayerAgent::doDash( const double power,
                     const AngleDeg & rel_dir )
{
    if ( M_impl->isTacklePeriod( "doDash" ) )
    {
        return false;
    }
    M_effector.setDash( power, rel_dir.degree() );
    return true;
}

bool
PlayerAgent::doTurn( const AngleDeg & moment )
{
    if ( M_impl->isTacklePeriod( "doTurn" ) )
    {
        return false;
    }
    M_effector.setTurn( moment.degree() );
    return true;
}

bool
PlayerAgent::doKick( const double power,
                     const AngleDeg & rel_dir )
{
    // The kickable check comes before the tackle-period check, so a kick out of reach is refused
    // even during a tackle period.
    if ( ! M_worldmodel.self().isKickable() )
    {
        debugLog.addText( Logger::ACTION, "(doKick) but not kickable" );
        M_impl->longPrefix( std::cerr ) << " doKick(). but not kickable" << std::endl;
        return false;
    }

    if ( M_impl->isTacklePeriod( "doKick" ) )
    {
        return false;
    }

    M_effector.setKick( power, rel_dir.degree() );
    return true;
}

bool
PlayerAgent::doTackle( const double power_or_dir,
                       const bool foul )
{
    if ( M_impl->isTacklePeriod( "doTackle" ) )
    {
        return false;
    }
    M_effector.setTackle( power_or_dir, foul );
    return true;
}

bool
PlayerAgent::doMove( const double x,
                     const double y )
{
    if ( M_impl->isTacklePeriod( "doMove" ) )
    {
        return false;
    }

    const GameMode & mode = M_worldmodel.gameMode();
    // A move is allowed before kick-off, after a goal, or for our goalie after our own goalie
    // catch.
    const bool allowed = ( mode.type() == GameMode::BeforeKickOff
                           || mode.type() == GameMode::AfterGoal
                           || ( M_worldmodel.self().goalie()
                                && mode.type() == GameMode::GoalieCatchBall
                                && mode.side() == M_worldmodel.ourSide() ) );
    if ( ! allowed )
    {
        M_impl->longPrefix( std::cerr ) << " Can move only in before kickoff mode (or after goalie catch)"
                                        << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doMove. cannot move to (%.1f %.1f)", x, y );
        return false;
    }

    M_effector.setMove( x, y );
    return true;
}

bool
PlayerAgent::doCatch()
{
    if ( M_impl->isTacklePeriod( "doCatch" ) )
    {
        return false;
    }

    if ( ! M_worldmodel.self().goalie() )
    {
        M_impl->longPrefix( std::cerr ) << " Only goalies can catch" << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doCatch. only goalie can catch" );
        return false;
    }

    const GameMode::Type mode = M_worldmodel.gameMode().type();
    if ( mode != GameMode::PlayOn
         && mode != GameMode::PenaltyTaken )
    {
        M_impl->longPrefix( std::cerr ) << " not play_on mode, cannot catch" << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doCatch. playmode is not play_on" );
        return false;
    }

    // A ball seen too long ago counts as unknown, so the catch is refused.
    if ( M_worldmodel.ball().rposCount() >= M_config.ballRposCountThr() )
    {
        std::cerr << M_worldmodel.ourTeamName() << ": "
                  << M_worldmodel.self().unum() << ' '
                  << M_worldmodel.time()
                  << " doCatch: ball is unknown." << std::endl;
        debugLog.addText( Logger::ACTION,
                          "Effector::setCatch. ball is unknown. rpos conf count = %d",
                          M_worldmodel.ball().rposCount() );
        return false;
    }

    M_effector.setCatch();
    return true;
}

bool
PlayerAgent::doTurnNeck( const AngleDeg & moment )
{
    // Turning the neck is never refused here.
    M_effector.setTurnNeck( moment.degree() );
    return true;
}

bool
PlayerAgent::doChangeView( const ViewWidth & width )
{
    const SeeState & see_state = M_impl->see_state_;
    // With a synch view, the see state decides whether the new width fits the timing. Without one,
    // a view change is allowed only in play on.
    if ( see_state.isSynch() )
    {
        if ( ! see_state.canChangeViewTo( width, M_worldmodel.time() ) )
        {
            return false;
        }
    }
    else if ( M_worldmodel.gameMode().type() != GameMode::PlayOn )
    {
        return false;
    }

    // The width is compared with the one already queued, so a width equal to it is not requested
    // twice.
    if ( width == M_effector.queuedNextViewWidth() )
    {
        debugLog.addText( Logger::ACTION, "agent->doChangeView. already same view mode %d",
                          static_cast< int >( width.type() ) );
        return false;
    }

    M_effector.setChangeView( width );
    return true;
}

bool
PlayerAgent::doPointto( const double x,
                        const double y )
{
    // A positive armMovable value means the arm cannot be moved yet.
    if ( M_worldmodel.self().armMovable() > 0 )
    {
        debugLog.addText( Logger::ACTION, "agent->doPointto. now pointing and cannot move arm." );
        return false;
    }

    if ( ! M_worldmodel.self().posValid() )
    {
        M_impl->longPrefix( std::cerr ) << " doPointto : invalid localization" << std::endl;
        debugLog.addText( Logger::ACTION, "Effector::setPointto. invalid self localization..." );
        return false;
    }

    M_effector.setPointto( x, y );
    return true;
}

bool
PlayerAgent::doPointtoOff()
{
    if ( M_worldmodel.self().armMovable() > 0 )
    {
        debugLog.addText( Logger::ACTION, "agent->doPointtoOff. now pointing and cannot move arm." );
        return false;
    }

    M_effector.setPointtoOff();
    return true;
}

bool
PlayerAgent::doAttentionto( const int side,
                            const int unum )
{
    // Side 0 is refused with a report. An unum of -1 is refused without one.
    if ( side == 0 )
    {
        M_impl->longPrefix( std::cerr ) << "  attentionto. invalid side " << side << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doAttentionto. Invalid side %d", side );
        return false;
    }

    if ( unum == -1 )
    {
        return false;
    }

    if ( unum < 1 || 11 < unum )
    {
        M_impl->longPrefix( std::cerr ) << "  attentionto. invalid unum " << unum << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doAttentionto. Invalid unum %d", unum );
        return false;
    }

    const SelfObject & self = M_worldmodel.self();
    if ( side == M_worldmodel.ourSide()
         && unum == self.unum() )
    {
        M_impl->longPrefix( std::cerr ) << "  attentionto. try to attention to itself " << std::endl;
        debugLog.addText( Logger::ACTION, "agent->doAttentionto. try to attention to self." );
        return false;
    }

    // Attention that is already on this player is not requested again.
    if ( side == self.attentiontoSide()
         && unum == self.attentiontoUnum() )
    {
        debugLog.addText( Logger::ACTION, "agent->doAttentionto. already attended." );
        return false;
    }

    M_effector.setAttentionto( side, unum );
    return true;
}

bool
PlayerAgent::doAttentiontoOff()
{
    M_effector.setAttentiontoOff();
    return true;
}

void
PlayerAgent::addSayMessage( SayMessage * message )
{
    // The agent owns the message, so it is deleted here when communication is off. Otherwise the
    // effector takes it.
    if ( ! M_config.useCommunication() )
    {
        debugLog.addText( Logger::ACTION, "agent->addSayMessage. communication is not allowed" );
        delete message;
        return;
    }

    M_effector.addSayMessage( message );
}

void
PlayerAgent::removeSayMessage( const char header )
{
    M_effector.removeSayMessage( header );
}

void
PlayerAgent::setNeckAction( NeckAction * action )
{
    if ( M_impl->neck_action_ && action )
    {
        debugLog.addText( Logger::ACTION, "(setNeckAction) overwrite exsiting neck action." );
    }
    // Resetting the slot deletes any action it held before.
    M_impl->neck_action_.reset( action );
}

void
PlayerAgent::setViewAction( ViewAction * action )
{
    M_impl->view_action_.reset( action );
}

void
PlayerAgent::setArmAction( ArmAction * action )
{
    M_impl->arm_action_.reset( action );
}

void
PlayerAgent::setIntention( SoccerIntention * intention )
{
    M_impl->intention_.reset( intention );
}

// Returns false when there is no intention or it reports finished. Otherwise it returns what
// execute returns.
bool
PlayerAgent::doIntention()
{
    if ( ! M_impl->intention_ )
    {
        return false;
    }

    // keep it alive while it runs: it may replace itself
    std::shared_ptr< SoccerIntention > intention = M_impl->intention_;
    if ( intention->finished( this ) )
    {
        // The slot is cleared only if it still holds this intention, so a replacement set during
        // finished() survives.
        if ( M_impl->intention_ == intention )
        {
            M_impl->intention_.reset();
        }
        return false;
    }

    return intention->execute( this );
}

void
PlayerAgent::addPreActionCallback( const std::shared_ptr< PeriodicCallback > & cb )
{
    // Null callbacks are ignored, so runCallbacks never dereferences an empty pointer.
    if ( cb )
    {
        M_pre_action_callbacks.push_back( cb );
    }
}

void
PlayerAgent::addPostActionCallback( const std::shared_ptr< PeriodicCallback > & cb )
{
    if ( cb )
    {
        M_post_action_callbacks.push_back( cb );
    }
}

void
PlayerAgent::Impl::doArmAction()
{
    if ( arm_action_ )
    {
        // Moving the action out empties the slot before execute. Each action runs once, and one
        // set during execute waits for the next cycle.
        std::shared_ptr< ArmAction > action = std::move( arm_action_ );
        action->execute( &agent_ );
    }
}

void
PlayerAgent::Impl::doViewAction()
{
    // Outside play on without synch, view changes are left to the see-synch adjustment. The stored
    // view action stays in its slot.
    if ( ! see_state_.isSynch()
         && agent_.world().gameMode().type() != GameMode::PlayOn )
    {
        debugLog.addText( Logger::SYSTEM,
                          "(doViewAction) not play_on. system must be adjust see synch..." );
        return;
    }

    if ( view_action_ )
    {
        std::shared_ptr< ViewAction > action = std::move( view_action_ );
        action->execute( &agent_ );
    }
}

void
PlayerAgent::Impl::doNeckAction()
{
    if ( neck_action_ )
    {
        std::shared_ptr< NeckAction > action = std::move( neck_action_ );
        action->execute( &agent_ );
    }
    else
    {
        // Every cycle is expected to set a neck action; a missing one is reported each time.
        longPrefix( std::cerr ) << "  WARNING. no turn_neck." << std::endl;
    }
}

}  // namespace dova
