// StaminaModel: one player's stamina, effort, recovery and capacity, per cycle
#ifndef DOVA_COMMON_STAMINA_MODEL_H
#define DOVA_COMMON_STAMINA_MODEL_H

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <algorithm>

namespace dova {

class GameTime;

/*!
  \brief one player's stamina, effort, recovery and stamina capacity, with
  the simulator's per-cycle rules.

  A plain value: the search loops copy it for every simulated run, so the
  updates are inline arithmetic without allocation.
*/
class StaminaModel {
private:
    double M_stamina;
    double M_effort;
    double M_recovery;
    double M_capacity;  //!< negative: no limit, or not known

public:
    StaminaModel()
        : M_stamina( 4000.0 ),
          M_effort( 1.0 ),
          M_recovery( 1.0 ),
          M_capacity( -1.0 )
    {}

    StaminaModel( const double & stamina,
                  const double & effort,
                  const double & recovery,
                  const double & capacity )
        : M_stamina( stamina ),
          M_effort( effort ),
          M_recovery( recovery ),
          M_capacity( capacity )
    {}

    double stamina() const { return M_stamina; }
    double effort() const { return M_effort; }
    double recovery() const { return M_recovery; }
    double capacity() const { return M_capacity; }

    //! the state of a fresh player of that type
    void init( const PlayerType & type );

    /*!
      \brief take the values a sense_body message reports. Recovery is not
      reported: it is kept, except that it is reset at the first cycle of
      each normal half, as the server does.
    */
    void updateFromSenseBody( const double & stamina,
                              const double & effort,
                              const double & capacity,
                              const GameTime & current );

    //! one cycle without a dash
    void applyWait( const PlayerType & type );

    //! one cycle with a dash of that power
    void applyDash( const PlayerType & type,
                    const double & dash_power )
    {
        const double cost = ( dash_power >= 0.0 ? dash_power : -2.0 * dash_power );
        M_stamina = std::max( 0.0, M_stamina - cost );
        applyWait( type );
    }

    void applyDashes( const PlayerType & type,
                      const int n,
                      const double & dash_power )
    {
        for ( int i = 0; i < n; ++i )
        {
            applyDash( type, dash_power );
        }
    }

    void applyWaits( const PlayerType & type,
                     const int n )
    {
        for ( int i = 0; i < n; ++i )
        {
            applyWait( type );
        }
    }

    void applyWaitsAndDashes( const PlayerType & type,
                              const int n_wait,
                              const int n_dash,
                              const double & dash_power )
    {
        applyWaits( type, n_wait );
        applyDashes( type, n_dash, dash_power );
    }

    /*!
      \brief the dash power to use instead of dash_power (in direction dir
      relative to the body) so that the dash does not eat into the stamina
      reserve. A negative power stays negative, and pays what the form the
      server runs it in costs (ServerParam::serverDash).
    */
    double limitDashPowerByStamina( const PlayerType & type,
                                    const double & dash_power,
                                    const double & dir = 0.0 ) const;
};

inline void
StaminaModel::applyWait( const PlayerType & type )
{
    const ServerParam & SP = ServerParam::instance();
    const double stamina_max = SP.staminaMax();

    if ( M_stamina <= SP.recoverDecThr() * stamina_max
         && M_recovery > SP.recoverMin() )
    {
        M_recovery = std::max( SP.recoverMin(), M_recovery - SP.recoverDec() );
    }

    if ( M_stamina <= SP.effortDecThr() * stamina_max
         && M_effort > type.effortMin() )
    {
        M_effort = std::max( type.effortMin(), M_effort - SP.effortDec() );
    }
    else if ( M_stamina >= SP.effortIncThr() * stamina_max
              && M_effort < type.effortMax() )
    {
        M_effort = std::min( type.effortMax(), M_effort + SP.effortInc() );
    }

    const double inc = std::min( type.staminaIncMax() * M_recovery,
                                 stamina_max - M_stamina );
    if ( SP.staminaCapacity() >= 0.0 )
    {
        // a capacity not yet known (negative) gives nothing, never takes
        M_stamina = std::min( stamina_max,
                              M_stamina + std::max( 0.0, std::min( inc, M_capacity ) ) );
        M_capacity = std::max( 0.0, M_capacity - inc );
    }
    else
    {
        M_stamina = std::min( stamina_max, M_stamina + inc );
    }
}

}  // namespace dova

#endif
