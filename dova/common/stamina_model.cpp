// StaminaModel: one player's stamina, effort, recovery and capacity, per cycle
#include <dova/common/stamina_model.h>

#include <dova/common/game_time.h>

#include <cmath>
#include <cstdint>

namespace dova {

void
StaminaModel::init( const PlayerType & type )
{
    const ServerParam & SP = ServerParam::instance();
    M_stamina = SP.staminaMax();
    M_effort = type.effortMax();
    M_recovery = SP.recoverInit();
    M_capacity = SP.staminaCapacity();
}

void
StaminaModel::updateFromSenseBody( const double & stamina,
                                   const double & effort,
                                   const double & capacity,
                                   const GameTime & current )
{
    M_stamina = stamina;
    M_effort = effort;
    M_capacity = capacity;

    const ServerParam & SP = ServerParam::instance();
    // 64-bit, so that a huge half_time cannot overflow; a zero half has no
    // first cycle to reset at. The halves are counted by division: their
    // number too may be any int.
    const std::int64_t half_cycles = static_cast< std::int64_t >( SP.halfTime() ) * 10;
    const std::int64_t normal_halfs = SP.nrNormalHalfs();
    if ( half_cycles > 0
         && normal_halfs >= 0
         && current.cycle() >= 0
         && current.cycle() / half_cycles < normal_halfs
         && current.cycle() % half_cycles == 1 )
    {
        M_recovery = SP.recoverInit();
    }
}

double
StaminaModel::limitDashPowerByStamina( const PlayerType & type,
                                       const double & dash_power,
                                       const double & dir ) const
{
    const ServerParam & SP = ServerParam::instance();

    // a backward power keeps its sign, whatever form the server runs it in,
    // and pays what that form costs
    const double power = std::min( SP.maxDashPower(),
                                   std::max( std::min( SP.minDashPower(), -SP.maxDashPower() ), dash_power ) );
    const ServerDash sent = SP.serverDash( power, dir );
    const bool runs_negative = ( power < 0.0 && sent.power < 0.0 );
    const double required = ( power < 0.0 && ! runs_negative && SP.canDashBackward( dir )
                                  ? std::fabs( power )
                                  : ( power > 0.0 ? power : -2.0 * power ) );

    // once the regainable stamina is used up, the server lets a player dash
    // into its extra stamina; before that, keep above the recovery threshold
    const double reserve = ( 0.0 <= M_capacity && M_capacity <= 0.00001
                                 ? -type.extraStamina()
                                 : SP.recoverDecThr() * SP.staminaMax() + 1.0 );
    const double available = std::max( 0.0, M_stamina - reserve );

    double allowed = std::min( available, required );
    if ( power < 0.0 )
    {
        allowed *= ( required > std::fabs( power ) ? -0.5 : -1.0 );
    }

    return ( std::fabs( power ) < std::fabs( allowed ) ? power : allowed );
}

}  // namespace dova
