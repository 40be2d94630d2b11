// ActionEffector: the register of one cycle's commands and the command datagram
#include <dova/player/action_effector.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/body_sensor.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/see_state.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// Rounds to three decimals, e.g. 12.34567 becomes 12.346.
inline double
round_to_milli( const double v )
{
    return std::rint( v * 1000.0 ) / 1000.0;
}

}  // namespace

ActionEffector::ActionEffector( const PlayerAgent & agent )
    : M_agent( agent ),
      M_last_action_time( 0, 0 ),
      M_last_body_command_type( PlayerCommand::ILLEGAL ),
      M_done_turn_neck( false ),
      M_kick_accel( 0.0, 0.0 ),
      M_kick_accel_error( 0.0, 0.0 ),
      M_turn_actual( 0.0 ),
      M_turn_error( 0.0 ),
      M_dash_accel( 0.0, 0.0 ),
      M_dash_power( 0.0 ),
      M_dash_dir( 0.0 ),
      M_move_pos( 0.0, 0.0 ),
      M_catch_time( 0, 0 ),
      M_tackle_power( 0.0 ),
      M_tackle_dir( 0.0 ),
      M_tackle_foul( false ),
      M_turn_neck_moment( 0.0 ),
      M_pointto_pos( 0.0, 0.0 )
{
    // The counters start at zero and are checked against the server's sense_body counts in
    // checkCommandCount.
    M_command_counter.fill( 0 );
}

ActionEffector::~ActionEffector()
{
    // Releases every registered command and every queued say message.
    clearAllCommands();
}

std::ostream &
ActionEffector::report( std::ostream & os ) const
{
    return os << M_agent.config().teamName() << ' '
              << M_agent.world().self().unum() << ": "
              << M_agent.world().time();
}

void
ActionEffector::reset()
{
    // Registered commands and queued say messages are kept; only the last body type, the turn_neck
    // flag and the encoded say text are cleared.
    M_last_body_command_type = PlayerCommand::ILLEGAL;
    M_done_turn_neck = false;
    M_say_message.clear();
}

void
ActionEffector::incCommandCount( const int type )
{
    // The unsigned cast makes a negative type fail this one comparison too (-1 becomes a huge
    // value), so the array index stays below ILLEGAL.
    if ( static_cast< unsigned int >( type ) >= static_cast< unsigned int >( PlayerCommand::ILLEGAL ) )
    {
        std::cerr << "ActionEffector::incCommandCount()"
                  << "  illegal command type ID " << type << std::endl;
        return;
    }

    // the counts come from the server and may stand at the top already: they
    // wrap as the server's own do and are only ever compared for equality
    M_command_counter[type] = static_cast< int >( static_cast< unsigned int >( M_command_counter[type] ) + 1u );
}

void
ActionEffector::clearAllCommands()
{
    // Drops each pending command, then the say queue.
    M_command_body.reset();
    M_command_turn_neck.reset();
    M_command_change_view.reset();
    M_command_pointto.reset();
    M_command_attentionto.reset();
    M_command_say.reset();
    clearSayMessage();
}

std::ostream &
ActionEffector::makeCommand( std::ostream & to )
{
    const WorldModel & wm = M_agent.world();

    // Recorded even when nothing is sent; checkCommandCount prints it when a command seems lost.
    M_last_action_time = wm.time();

    // Each sent command is printed, counted so the sense_body check can compare, and released, so
    // the next cycle starts with nothing registered.
    if ( M_command_body )
    {
        M_last_body_command_type = M_command_body->type();
        if ( M_last_body_command_type == PlayerCommand::CATCH )
        {
            // The cycle of the catch sent is kept.
            M_catch_time = wm.time();
        }
        M_command_body->print( to );
        incCommandCount( M_command_body->type() );
        M_command_body.reset();
    }
    else if ( wm.self().tackleExpires() <= 0
              && wm.self().chargedExpires() <= 0 )
    {
        // With no body command and no tackle or charge freeze running, a turn of 0 is sent and
        // counted in its place; while frozen, no body command goes out.
        debugLog.addText( Logger::SYSTEM,
                          "dova/player/action_effector: WARNING. no body command." );
        report( std::cerr ) << "  WARNING. no body command." << std::endl;
        PlayerTurnCommand( 0.0 ).print( to );
        incCommandCount( PlayerCommand::TURN );
    }

    if ( M_command_turn_neck )
    {
        // Cleared again by reset() and by checkCommandCount when the server did not count it.
        M_done_turn_neck = true;
        M_command_turn_neck->print( to );
        incCommandCount( PlayerCommand::TURN_NECK );
        M_command_turn_neck.reset();
    }

    if ( M_command_change_view )
    {
        M_command_change_view->print( to );
        incCommandCount( PlayerCommand::CHANGE_VIEW );
        M_command_change_view.reset();
    }

    if ( M_command_pointto )
    {
        M_command_pointto->print( to );
        incCommandCount( PlayerCommand::POINTTO );
        M_command_pointto.reset();
    }

    if ( M_command_attentionto )
    {
        M_command_attentionto->print( to );
        incCommandCount( PlayerCommand::ATTENTIONTO );
        M_command_attentionto.reset();
    }

    if ( ServerParam::instance().synchMode() )
    {
        // In synch mode a done command follows the others; it is not counted.
        PlayerDoneCommand().print( to );
    }

    // The say command is rebuilt from the queue on every call, and the queued messages stay after
    // it is printed.
    makeSayCommand();
    if ( M_command_say )
    {
        M_command_say->print( to );
        incCommandCount( PlayerCommand::SAY );
    }

    return to;
}

void
ActionEffector::setTurn( const double moment )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = M_agent.world().self();

    // An invalid velocity counts as speed 0.
    const double speed = self.vel().isValid() ? self.vel().length() : 0.0;
    const double inertia = self.playerType().inertiaMoment();

    double command = moment * ( 1.0 + inertia * speed );
    if ( command > SP.maxMoment() )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/player/action_effector (setTurn) over max moment %.1f",
                          command );
        command = SP.maxMoment();
    }
    if ( command < SP.minMoment() )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/player/action_effector (setTurn) under min moment %.1f",
                          command );
        command = SP.minMoment();
    }

    command = round_to_milli( command );

    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setTurn) register turn. moment=%.1f, cmd_param=%.1f, my_inertia=%.1f",
                      moment, command, inertia );

    M_command_body.reset( new PlayerTurnCommand( command ) );

    M_turn_actual = command / ( 1.0 + speed * inertia );
    // The expected error is |playerRand × actual turn|.
    M_turn_error = std::fabs( SP.playerRand() * M_turn_actual );

    debugLog.addText( Logger::SYSTEM,
                      "dova/player/action_effector (setTurn) actual turn %.1f, error %.1f",
                      M_turn_actual, M_turn_error );
}

void
ActionEffector::setDash( const double power )
{
    // A dash straight ahead of the body.
    setDash( power, 0.0 );
}

double
ActionEffector::conserveDashPower( const double power,
                                   const double rel_dir ) const
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = M_agent.world().self();
    const PlayerType & ptype = self.playerType();

    // A backward dash needs twice its power in stamina: power -40 needs 80.
    const double required = ( power >= 0.0 ? power : -2.0 * power );
    const double available = self.stamina() + ptype.extraStamina();

    double effective = power;
    if ( required > available )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/player/action_effector (conserveDashPower) no stamina. power=%.1f available=%.1f",
                          power, available );
        // With stamina short, the power drops to what it can pay for: with 50 available, power -40
        // becomes -25 and power 70 becomes 50.
        effective = ( power >= 0.0 ? available : -0.5 * available );
    }

    const double rate = SP.dashDirectionRate( rel_dir );
    const double effort = self.effort();
    const double dpr = ptype.dashPowerRate();

    double accel = std::fabs( effective * rate * effort * dpr );
    const AngleDeg accel_dir = self.body() + rel_dir + ( power < 0.0 ? 180.0 : 0.0 );

    const Vector2D vel = self.vel().isValid() ? self.vel() : Vector2D( 0.0, 0.0 );
    ptype.limitAccelToMaxSpeed( vel, accel_dir, accel );

    // With a near-zero factor the acceleration cannot be turned back into power, so the
    // stamina-limited power is returned as it is.
    const double denom = effort * dpr * rate;
    if ( denom < 1.0e-10 )
    {
        return effective;
    }

    // Turns the acceleration back into power by dividing by the factors that made it, and then
    // gives it back the sign of the power asked for.
    double result = accel / ( effort * dpr ) / rate;
    if ( power < 0.0 )
    {
        result = -result;
    }
    return result;
}

void
ActionEffector::setDash( const double power,
                         const double rel_dir )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = M_agent.world().self();

    // Out-of-range power and direction are only reported here; the power is clamped below.
    if ( std::fabs( power ) > std::max( SP.maxDashPower(), -SP.minDashPower() ) + 0.01 )
    {
        report( std::cerr ) << " over dash power range: " << power << std::endl;
    }
    if ( rel_dir < SP.minDashAngle() - 0.01
         || SP.maxDashAngle() + 0.01 < rel_dir )
    {
        report( std::cerr ) << " over dash angle range: " << rel_dir << std::endl;
    }

    // Rounding first means a value that rounds to zero, such as -0.0004, is not taken for a
    // backward dash.
    if ( round_to_milli( power ) < 0.0
         && ! SP.canDashBackward( rel_dir ) )
    {
        // no dash moves the player backward here: face the way instead of
        // sending a dash that moves nobody
        debugLog.addText( Logger::ACTION,
                          "dova/player/action_effector (setDash) no backward dash. power=%.1f dir=%.1f: turn",
                          power, rel_dir );
        // For example, a backward dash at rel_dir 0 becomes a turn request of 180.
        setTurn( AngleDeg::normalize( rel_dir + 180.0 ) );
        return;
    }

    // the form the server runs: a backward dash on a server that takes no
    // negative power is a forward one in the opposite direction
    const ServerDash wanted = SP.serverDash( power, rel_dir );
    const double dir = wanted.dir;
    // The power is cut to the stamina it can pay for, then clamped to the server's range and
    // rounded, so the command and the stored prediction use the same value.
    double p = conserveDashPower( wanted.power, dir );
    p = std::min( std::max( p, SP.minDashPower() ), SP.maxDashPower() );
    p = round_to_milli( p );

    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setDash) register dash. power=%.1f, dir=%.1f",
                      p, dir );

    M_command_body.reset( new PlayerDashCommand( p, dir ) );

    const double rate = SP.dashDirectionRate( dir );
    // The expected acceleration, capped at playerAccelMax and pointed backward for negative power;
    // queuedNextSelfPos uses it.
    const double accel = std::min( SP.playerAccelMax(),
                                   std::fabs( p * rate * self.effort()
                                              * self.playerType().dashPowerRate() ) );
    const AngleDeg accel_dir = self.body() + dir + ( p < 0.0 ? 180.0 : 0.0 );

    M_dash_power = p;
    M_dash_dir = dir;
    M_dash_accel = Vector2D::fromPolar( accel, accel_dir.degree() );

    debugLog.addText( Logger::SYSTEM,
                      "dova/player/action_effector (setDash) accel=(%.2f, %.2f) r=%.2f th=%.1f",
                      M_dash_accel.x, M_dash_accel.y, accel, accel_dir.degree() );
}

void
ActionEffector::setKick( const double power,
                         const double rel_dir )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = M_agent.world().self();

    double p = power;
    // A power over the maximum by up to 0.01 is kept; beyond that it is reported and clamped;
    // negative power becomes 0.
    if ( p > SP.maxPower() + 0.01 )
    {
        report( std::cerr ) << " kick power is over max. com=" << p
                            << " > sparam=" << SP.maxPower() << std::endl;
        p = SP.maxPower();
    }

    if ( p < 0.0 )
    {
        report( std::cerr ) << " negative kick power " << p << std::endl;
        p = 0.0;
    }

    p = round_to_milli( p );

    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setKick) register kick. power=%.1f, rel_dir=%.1f",
                      p, rel_dir );

    M_command_body.reset( new PlayerKickCommand( p, rel_dir ) );

    const AngleDeg accel_dir = self.body() + rel_dir;
    // The ball's expected acceleration is power × kick rate along body + rel_dir.
    M_kick_accel = Vector2D::fromPolar( p * self.kickRate(), accel_dir.degree() );
    // The same error goes in both components: power 50, kickRand 0.1 and maxPower 100 give 0.05;
    // when maxPower is not positive, the error is 0.
    const double err = ( SP.maxPower() > 0.0
                             ? p * self.playerType().kickRand() / SP.maxPower()
                             : 0.0 );
    M_kick_accel_error = Vector2D( err, err );

    debugLog.addText( Logger::SYSTEM,
                      "dova/player/action_effector (setKick) accel=(%.2f, %.2f) err=%.3f",
                      M_kick_accel.x, M_kick_accel.y, err );
}

void
ActionEffector::setMove( const double x,
                         const double y )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = M_agent.world();

    double mx = x;
    double my = y;

    // A target off the pitch is reported and clamped into it.
    if ( std::fabs( my ) > SP.pitchHalfWidth()
         || std::fabs( mx ) > SP.pitchHalfLength() )
    {
        report( std::cerr ) << " Must move to a place in the pitch ("
                            << mx << ", " << my << ")" << std::endl;
        mx = std::min( std::max( mx, -SP.pitchHalfLength() ), SP.pitchHalfLength() );
        my = std::min( std::max( my, -SP.pitchHalfWidth() ), SP.pitchHalfWidth() );
    }

    if ( SP.forbidKickOffOffside()
         && mx > 0.0 )
    {
        report( std::cerr ) << " Must move to a place in our half ("
                            << mx << ", " << my << ")" << std::endl;
        // With kick-off offside forbidden, any target in the opponents' half moves to x = -0.1.
        mx = -0.1;
    }

    if ( wm.gameMode().type() == GameMode::GoalieCatchBall
         && wm.gameMode().side() == wm.ourSide() )
    {
        // When our goalie has caught the ball, the target must lie 1 inside our penalty area: with
        // half length 52.5, area length 16.5 and width 40.32, x runs from -51.5 to -37 and |y|
        // stays at or below 19.16.
        const double min_x = -SP.pitchHalfLength() + 1.0;
        const double max_x = -( SP.pitchHalfLength() - SP.penaltyAreaLength() ) - 1.0;
        const double max_y = SP.penaltyAreaWidth() * 0.5 - 1.0;

        if ( mx < min_x )
        {
            report( std::cerr ) << " Must move to a place within penalty area(1) ("
                                << mx << ", " << my << ")" << std::endl;
            mx = min_x;
        }
        if ( mx > max_x )
        {
            report( std::cerr ) << " Must move to a place within penalty area(2) ("
                                << mx << ", " << my << ")" << std::endl;
            mx = max_x;
        }
        if ( my > max_y )
        {
            report( std::cerr ) << " Must move to a place within penalty area(3) ("
                                << mx << ", " << my << ")" << std::endl;
            my = max_y;
        }
        if ( my < -max_y )
        {
            report( std::cerr ) << " Must move to a place within penalty area(4) ("
                                << mx << ", " << my << ")" << std::endl;
            my = -max_y;
        }
    }

    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setMove) register move. (%.1f, %.1f)",
                      mx, my );

    M_command_body.reset( new PlayerMoveCommand( mx, my ) );
    // Read by queuedNextSelfPos while the move is registered.
    M_move_pos = Vector2D( mx, my );
}

void
ActionEffector::setCatch()
{
    const WorldModel & wm = M_agent.world();

    // The ball's direction relative to the body and its position in the body's frame, from which
    // the type picks the catch direction.
    const AngleDeg ball_dir = wm.ball().angleFromSelf() - wm.self().body();
    const Vector2D ball_rel = Vector2D::fromPolar( wm.ball().distFromSelf(), ball_dir.degree() );
    // the direction the server will use: it bounds what it is sent
    const double catch_dir = wm.self().playerType().catchDirFor( ball_rel );

    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setCatch) register catch. ball_dir=%.1f catch_dir=%.1f global=%.1f prob=%.3f",
                      ball_dir.degree(), catch_dir,
                      ( wm.self().body() + catch_dir ).degree(),
                      wm.self().playerType().catchProbabilityFor( ball_rel, catch_dir ) );

    M_command_body.reset( new PlayerCatchCommand( catch_dir ) );
}

void
ActionEffector::setTackle( const double power_or_dir,
                           const bool foul )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = M_agent.world().self();
    // Version 12 and later take a tackle direction; older ones take a power.
    const bool dir_mode = ( M_agent.config().version() >= 12.0 );

    double value = power_or_dir;

    if ( dir_mode )
    {
        if ( value < -180.0 || 180.0 < value )
        {
            report( std::cerr ) << "tackle dir over the range. dir=" << value << std::endl;
        }
        // An out-of-range direction is only reported and is then normalized.
        value = AngleDeg::normalize( value );
    }
    else
    {
        // The power is kept within [-maxBackTacklePower, maxTacklePower]; overshoots of up to 0.01
        // pass.
        if ( value > SP.maxTacklePower() + 0.01 )
        {
            report( std::cerr ) << "tackle power overflow. com=" << value
                                << " > sparam=" << SP.maxTacklePower() << std::endl;
            value = SP.maxTacklePower();
        }
        if ( value < -SP.maxBackTacklePower() - 0.01 )
        {
            report( std::cerr ) << "tackle power underflow " << value << std::endl;
            value = -SP.maxBackTacklePower();
        }
    }

    value = round_to_milli( value );

    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setTackle) register tackle. value=%.1f foul=%d",
                      value, foul ? 1 : 0 );

    M_command_body.reset( new PlayerTackleCommand( value, foul ) );

    if ( dir_mode )
    {
        // In direction mode the recorded power is always the maximum.
        M_tackle_power = SP.maxTacklePower();
        M_tackle_dir = value;
    }
    else
    {
        M_tackle_power = value;
        // A positive power pushes along the body; zero or negative power is recorded as the
        // opposite direction.
        M_tackle_dir = ( value > 0.0
                             ? self.body().degree()
                             : ( self.body() + 180.0 ).degree() );
    }
    M_tackle_foul = foul;
}

void
ActionEffector::setTurnNeck( const double moment )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = M_agent.world().self();

    // The moment is clamped to the server range and rounded to a whole number, then cut so the
    // neck stops at its limit: neck 80, max angle 90 and moment 30 give 110, so the moment becomes
    // 10.
    double m = moment;
    if ( m > SP.maxNeckMoment() + 0.01 )
    {
        report( std::cerr ) << " (setTurnNeck) over max moment. " << m << std::endl;
        m = SP.maxNeckMoment();
    }
    if ( m < SP.minNeckMoment() - 0.01 )
    {
        report( std::cerr ) << " (setTurnNeck) under min moment. " << m << std::endl;
        m = SP.minNeckMoment();
    }

    m = std::rint( m );

    const double next = AngleDeg::normalize( self.neck().degree() + m );
    if ( next > SP.maxNeckAng() )
    {
        m = std::rint( SP.maxNeckAng() - self.neck().degree() );
        debugLog.addText( Logger::ACTION,
                          "dova/player/action_effector (setTurnNeck) over max neck angle. moment=%.0f",
                          m );
    }
    else if ( next < SP.minNeckAng() )
    {
        m = std::rint( SP.minNeckAng() - self.neck().degree() );
        debugLog.addText( Logger::ACTION,
                          "dova/player/action_effector (setTurnNeck) under min neck angle. moment=%.0f",
                          m );
    }

    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setTurnNeck) register turn_neck. moment=%.1f",
                      m );

    M_command_turn_neck.reset( new PlayerTurnNeckCommand( m ) );
    M_turn_neck_moment = m;
}

void
ActionEffector::setChangeView( const ViewWidth & width )
{
    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setChangeView) register change_view. width=%d",
                      static_cast< int >( width.type() ) );

    // The quality is always high; the version is passed with the width.
    M_command_change_view.reset( new PlayerChangeViewCommand( width,
                                                              ViewQuality::HIGH,
                                                              M_agent.config().version() ) );
}

void
ActionEffector::setPointto( const double x,
                            const double y )
{
    const SelfObject & self = M_agent.world().self();

    const Vector2D target( x, y );
    // The target relative to the face: dist is its distance and dir its angle from the face
    // direction, with 0 when the target is at the player's own position.
    const Vector2D rel = ( target - self.pos() ).rotatedBy( -self.face().degree() );
    const double dist = rel.length();
    const double dir = ( dist > 0.0 ? rel.angle().degree() : 0.0 );

    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setPointto) register pointto. (%.1f, %.1f) dist=%.1f dir=%.1f",
                      x, y, dist, dir );

    M_command_pointto.reset( new PlayerPointtoCommand( true, dist, dir ) );
    M_pointto_pos = target;
}

void
ActionEffector::setPointtoOff()
{
    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setPointtoOff) register pointto off." );

    M_command_pointto.reset( new PlayerPointtoCommand( false, 0.0, 0.0 ) );
    // With pointing off, no target is kept.
    M_pointto_pos = Vector2D::INVALID;
}

void
ActionEffector::setAttentionto( const int side,
                                const int unum )
{
    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setAttentionto) register attentionto. side=%d unum=%d",
                      side, unum );

    // Any side that is not ours, 0 included, is sent as the opponents.
    const PlayerAttentiontoCommand::SideType side_type
        = ( side == M_agent.world().ourSide()
                ? PlayerAttentiontoCommand::OUR
                : PlayerAttentiontoCommand::OPP );
    M_command_attentionto.reset( new PlayerAttentiontoCommand( side_type, unum ) );
}

void
ActionEffector::setAttentiontoOff()
{
    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (setAttentiontoOff) register attentionto off." );

    M_command_attentionto.reset( new PlayerAttentiontoCommand( PlayerAttentiontoCommand::NONE, 0 ) );
}

void
ActionEffector::addSayMessage( SayMessage * message )
{
    // A null message is ignored; a non-null one is owned by the queue from here on.
    if ( ! message )
    {
        return;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/player/action_effector (addSayMessage) add new say message.[%c]",
                      message->header() );

    M_say_message_cont.emplace_back( message );
}

bool
ActionEffector::removeSayMessage( const char header )
{
    // Removes every queued message with that header and tells whether any was removed.
    const std::size_t before = M_say_message_cont.size();
    M_say_message_cont.erase( std::remove_if( M_say_message_cont.begin(),
                                              M_say_message_cont.end(),
                                              [header]( const std::unique_ptr< SayMessage > & m )
                                              {
                                                  return m->header() == header;
                                              } ),
                              M_say_message_cont.end() );
    return M_say_message_cont.size() != before;
}

void
ActionEffector::clearSayMessage()
{
    M_say_message_cont.clear();
}

int
ActionEffector::getSayMessageLength() const
{
    int len = 0;
    for ( const std::unique_ptr< SayMessage > & m : M_say_message_cont )
    {
        // The sum of the queued messages' own lengths.
        len += m->length();
    }
    return len;
}

void
ActionEffector::makeSayCommand()
{
    // Rebuilt from scratch: messages are encoded in queue order, a failing one is reported while
    // the rest are still appended, and no say command is made when nothing was encoded.
    M_command_say.reset();
    M_say_message.clear();

    for ( const std::unique_ptr< SayMessage > & m : M_say_message_cont )
    {
        if ( ! m->appendEncoded( M_say_message ) )
        {
            std::cerr << M_agent.world().self().unum() << " : "
                      << M_agent.world().time()
                      << " Error say message builder. type=[" << m->header() << "]"
                      << std::endl;
            debugLog.addText( Logger::ACTION,
                              "dova/player/action_effector (makeSayCommand) error occured." );
        }
    }

    if ( ! M_say_message.empty() )
    {
        M_command_say.reset( new PlayerSayCommand( M_say_message,
                                                   M_agent.config().version() ) );
    }
}

void
ActionEffector::checkCommandCount( const SenseBodySensor & sense )
{
    const WorldModel & wm = M_agent.world();

    struct Check {
        PlayerCommand::Type type;
        int server_count;
        const char * text;
    };

    // Pairs each command type with the count the server reports for it.
    const Check checks[] = {
        { PlayerCommand::KICK, sense.kickCount(), " lost kick? at " },
        { PlayerCommand::TURN, sense.turnCount(), " lost turn? at " },
        { PlayerCommand::DASH, sense.dashCount(), " lost dash? at " },
        { PlayerCommand::MOVE, sense.moveCount(), " lost move? at " },
        { PlayerCommand::CATCH, sense.catchCount(), " lost catch? at " },
        { PlayerCommand::TACKLE, sense.tackleCount(), " lost tackle? at " },
        { PlayerCommand::TURN_NECK, sense.turnNeckCount(), " lost turn_neck? at " },
        { PlayerCommand::CHANGE_VIEW, sense.changeViewCount(), " lost change_view? at " },
        { PlayerCommand::SAY, sense.sayCount(), " lost say? at " },
        { PlayerCommand::POINTTO, sense.pointtoCount(), " lost pointto? at " },
        { PlayerCommand::ATTENTIONTO, sense.attentiontoCount(), " lost attentionto? at " },
    };

    for ( const Check & c : checks )
    {
        // The counts match, so every command of this type sent so far was taken.
        if ( c.server_count == M_command_counter[c.type] )
        {
            continue;
        }

        std::cout << M_agent.config().teamName() << ' '
                  << wm.self().unum() << ": "
                  << wm.time()
                  << c.text << M_last_action_time
                  << " sense=" << c.server_count
                  << " internal=" << M_command_counter[c.type]
                  << std::endl;

        // The server's count is adopted so each loss is reported once, and the expected effect of
        // the lost command is dropped so the queued predictions stop counting on it.
        M_command_counter[c.type] = c.server_count;

        switch ( c.type )
        {
        case PlayerCommand::KICK:
            M_last_body_command_type = PlayerCommand::ILLEGAL;
            M_kick_accel = Vector2D( 0.0, 0.0 );
            M_kick_accel_error = Vector2D( 0.0, 0.0 );
            break;
        case PlayerCommand::TURN:
            M_last_body_command_type = PlayerCommand::ILLEGAL;
            M_turn_actual = 0.0;
            M_turn_error = 0.0;
            break;
        case PlayerCommand::DASH:
            M_last_body_command_type = PlayerCommand::ILLEGAL;
            M_dash_accel = Vector2D( 0.0, 0.0 );
            M_dash_power = 0.0;
            break;
        case PlayerCommand::MOVE:
            M_last_body_command_type = PlayerCommand::ILLEGAL;
            M_move_pos = Vector2D::INVALID;
            break;
        case PlayerCommand::CATCH:
            // the server bans the next catches before it looks for the ball,
            // and counts no catch out of reach: the catch sent keeps its ban,
            // here and for the self
            break;
        case PlayerCommand::TACKLE:
            M_last_body_command_type = PlayerCommand::ILLEGAL;
            M_tackle_power = 0.0;
            M_tackle_dir = 0.0;
            M_tackle_foul = false;
            break;
        case PlayerCommand::TURN_NECK:
            // A lost neck turn also clears the flag set in makeCommand.
            M_done_turn_neck = false;
            M_turn_neck_moment = 0.0;
            break;
        default:
            break;
        }
    }
}

Vector2D
ActionEffector::queuedNextSelfPos() const
{
    const SelfObject & self = M_agent.world().self();

    // the server places him at the target, at rest
    if ( M_command_body
         && M_command_body->type() == PlayerCommand::MOVE )
    {
        // A registered move gives its target.
        return M_move_pos;
    }

    Vector2D vel = self.vel();
    if ( M_command_body
         && M_command_body->type() == PlayerCommand::DASH )
    {
        // A registered dash adds its expected acceleration, capped at the type's top speed; any
        // other body command leaves the velocity alone.
        vel += M_dash_accel;
        const double max_speed = self.playerType().playerSpeedMax();
        if ( vel.length() > max_speed )
        {
            vel.scaleTo( max_speed );
        }
    }

    return self.pos() + vel;
}

AngleDeg
ActionEffector::queuedNextSelfBody() const
{
    AngleDeg body = M_agent.world().self().body();
    if ( M_command_body
         && M_command_body->type() == PlayerCommand::TURN )
    {
        // Only a registered turn changes the body, by its expected actual turn.
        body += M_turn_actual;
    }
    return body;
}

Vector2D
ActionEffector::queuedNextBallPos() const
{
    const WorldModel & wm = M_agent.world();

    // A ball position too old gives an invalid result; a stale velocity counts as zero, and a
    // registered kick adds its expected acceleration.
    if ( wm.ball().posCount() >= M_agent.config().ballPosCountThr() )
    {
        return Vector2D::INVALID;
    }

    Vector2D vel( 0.0, 0.0 );
    if ( wm.ball().velCount() < M_agent.config().ballVelCountThr() )
    {
        vel = wm.ball().vel();
    }

    Vector2D accel( 0.0, 0.0 );
    if ( M_command_body
         && M_command_body->type() == PlayerCommand::KICK )
    {
        accel = M_kick_accel;
    }

    return wm.ball().pos() + vel + accel;
}

Vector2D
ActionEffector::queuedNextBallVel() const
{
    const WorldModel & wm = M_agent.world();

    Vector2D vel( 0.0, 0.0 );
    if ( wm.ball().velCount() < M_agent.config().ballVelCountThr() )
    {
        vel = wm.ball().vel();
    }

    Vector2D accel( 0.0, 0.0 );
    if ( M_command_body
         && M_command_body->type() == PlayerCommand::KICK )
    {
        accel = M_kick_accel;
    }

    // Unlike the position, the next velocity has the ball's decay applied.
    return ( vel + accel ) * ServerParam::instance().ballDecay();
}

bool
ActionEffector::queuedNextBallKickable() const
{
    const WorldModel & wm = M_agent.world();

    // Works only when the ball's relative position is at most 2 cycles old; the kickable area is
    // cut by a margin of 0.06.
    if ( wm.ball().rposCount() > 2 )
    {
        return false;
    }

    const Vector2D ball = queuedNextBallPos();
    if ( ! ball.isValid() )
    {
        return false;
    }

    return queuedNextSelfPos().dist( ball )
           < wm.self().playerType().kickableArea() - 0.06;
}

AngleDeg
ActionEffector::queuedNextAngleFromBody( const Vector2D & target ) const
{
    const Vector2D rel = target - queuedNextSelfPos();
    // A target at the next own position counts as direction 0.
    const AngleDeg dir = ( rel.x == 0.0 && rel.y == 0.0
                               ? AngleDeg( 0.0 )
                               : rel.angle() );
    return dir - queuedNextSelfBody();
}

ViewWidth
ActionEffector::queuedNextViewWidth() const
{
    if ( M_command_change_view )
    {
        // A registered change_view wins over the current width.
        return M_command_change_view->width();
    }
    return M_agent.world().self().viewWidth();
}

int
ActionEffector::queuedNextSeeCycles() const
{
    const SeeState & see_state = M_agent.seeState();

    const int n = see_state.cyclesTillNextSee();
    // The see state's own count is used when it is positive; otherwise the count comes from the
    // next width and, outside synch mode, from the see timing.
    if ( n > 0 )
    {
        return n;
    }

    const ViewWidth w = queuedNextViewWidth();

    if ( ! SeeState::synchSeeMode() )
    {
        if ( see_state.timing() == SeeState::TIME_0_00 )
        {
            return ( w == ViewWidth::NORMAL ? 1 : 3 );
        }
        if ( see_state.timing() == SeeState::TIME_22_5 )
        {
            return ( w == ViewWidth::NARROW ? 1 : 3 );
        }
    }

    if ( w == ViewWidth::NARROW ) return 1;
    if ( w == ViewWidth::NORMAL ) return 2;
    return 3;
}

bool
ActionEffector::queuedNextCanSeeWithTurnNeck( const Vector2D & point,
                                              const double angle_buf ) const
{
    // Only a see due within one cycle counts.
    if ( queuedNextSeeCycles() >= 2 )
    {
        return false;
    }

    const ServerParam & SP = ServerParam::instance();

    const double a = queuedNextAngleFromBody( point ).degree();
    const double h = ViewWidth::viewAngle( queuedNextViewWidth() )
                     - std::max( angle_buf, 0.0 );

    // Visible when the direction from the next body lies within the neck range widened on each
    // side by the view angle less the non-negative buffer.
    return ( SP.minNeckAng() - h <= a
             && a <= SP.maxNeckAng() + h );
}

}  // namespace dova
