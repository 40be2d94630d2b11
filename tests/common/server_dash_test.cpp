// Tests of the dash the server runs: ServerParam::serverDash, canDashBackward,
// dashForAccel, and the stamina bound of StaminaModel, on servers that take
// negative powers and on ones that take none
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>

#include "param_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using dova::PlayerType;
using dova::ServerDash;
using dova::ServerParam;
using dova::StaminaModel;

namespace {

enum Setting {
    NEGATIVE,  //!< min_dash_power -100, any direction by 1
    ANY_1,  //!< min_dash_power 0, any direction by 1 (rcssserver 19)
    ANY_45,
    ANY_90,
    FORWARD_ONLY,  //!< min_dash_power 0, direction 0 only
    FRONT_HALF,  //!< min_dash_power 0, directions -90 to 90
    SETTING_COUNT
};

const char * const kSettingParams[SETTING_COUNT] = {
    "(min_dash_power -100)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)",
    "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)",
    "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 45)",
    "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 90)",
    "(min_dash_power 0)(min_dash_angle 0)(max_dash_angle 0)(dash_angle_step 1)",
    "(min_dash_power 0)(min_dash_angle -90)(max_dash_angle 90)(dash_angle_step 1)",
};

class ServerDashTest
    : public ::testing::Test {
protected:
    param_test::RecordRestorer M_restore;

    void use( const Setting s )
    {
        ServerParam::instance().setDefaults();
        const std::string msg = std::string( "(server_param (max_dash_power 100)(side_dash_rate 0.4)(back_dash_rate 0.7)" )
                                + kSettingParams[s] + ")";
        ASSERT_TRUE( ServerParam::instance().parse( msg.c_str(), 14.0 ) ) << msg;
    }
};

//! a dash expected in one setting: power, direction, and what it gives
struct Expected {
    double power;
    double dir;
    double accel_rate;  //!< per unit of dash rate
    double accel_dir;
    double cost;
};

}  // namespace

// A negative power goes out as it is where the server takes one, else as the
// same positive power in the opposite direction, stepped; where no
// direction pushes backward it is only bounded (to 0). The rate and the
// cost are those of the form sent.
TEST_F( ServerDashTest, TheFormSentForAWantedDash )
{
    struct Case {
        double power;
        double dir;
        Expected e[SETTING_COUNT];
    };
    const Case cases[] = {
        { -50.0, 0.0, { { -50.0, 0.0, 50.0, 180.0, 100.0 }, { 50.0, 180.0, 35.0, 180.0, 50.0 }, { 50.0, 180.0, 35.0, 180.0, 50.0 }, { 50.0, 180.0, 35.0, 180.0, 50.0 }, { 0.0, 0.0, 0.0, 0.0, 0.0 }, { 0.0, 0.0, 0.0, 0.0, 0.0 } } },
        // backward from body + 30: the step decides how close the push comes
        { -50.0, 30.0, { { -50.0, 30.0, 50.0 * ( 0.4 + 0.6 * 60.0 / 90.0 ), -150.0, 100.0 }, { 50.0, -150.0, 50.0 * ( 0.7 - 0.3 * 30.0 / 90.0 ), -150.0, 50.0 }, { 50.0, -135.0, 50.0 * ( 0.7 - 0.3 * 45.0 / 90.0 ), -135.0, 50.0 }, { 50.0, -180.0, 35.0, -180.0, 50.0 }, { 0.0, 0.0, 0.0, 0.0, 0.0 }, { 0.0, 30.0, 0.0, 30.0, 0.0 } } },
        // backward from the side: the other side, within reach of every range
        { -40.0, 90.0, { { -40.0, 90.0, 16.0, -90.0, 80.0 }, { 40.0, -90.0, 16.0, -90.0, 40.0 }, { 40.0, -90.0, 16.0, -90.0, 40.0 }, { 40.0, -90.0, 16.0, -90.0, 40.0 }, { 0.0, 0.0, 0.0, 0.0, 0.0 }, { 40.0, -90.0, 16.0, -90.0, 40.0 } } },
        // a huge power is bounded either way
        { -1.0e9, 0.0, { { -100.0, 0.0, 100.0, 180.0, 200.0 }, { 100.0, 180.0, 70.0, 180.0, 100.0 }, { 100.0, 180.0, 70.0, 180.0, 100.0 }, { 100.0, 180.0, 70.0, 180.0, 100.0 }, { 0.0, 0.0, 0.0, 0.0, 0.0 }, { 0.0, 0.0, 0.0, 0.0, 0.0 } } },
        { 1.0e9, 0.0, { { 100.0, 0.0, 100.0, 0.0, 100.0 }, { 100.0, 0.0, 100.0, 0.0, 100.0 }, { 100.0, 0.0, 100.0, 0.0, 100.0 }, { 100.0, 0.0, 100.0, 0.0, 100.0 }, { 100.0, 0.0, 100.0, 0.0, 100.0 }, { 100.0, 0.0, 100.0, 0.0, 100.0 } } },
    };

    for ( int s = 0; s < SETTING_COUNT; ++s )
    {
        SCOPED_TRACE( kSettingParams[s] );
        use( static_cast< Setting >( s ) );
        for ( const Case & c : cases )
        {
            SCOPED_TRACE( testing::Message() << "power " << c.power << " dir " << c.dir );
            const Expected & e = c.e[s];
            const ServerDash d = ServerParam::instance().serverDash( c.power, c.dir );
            EXPECT_NEAR( d.power, e.power, 1.0e-9 );
            EXPECT_NEAR( std::fabs( d.dir ), std::fabs( e.dir ), 1.0e-9 );
            if ( std::fabs( e.dir ) < 179.0 )
            {
                EXPECT_NEAR( d.dir, e.dir, 1.0e-9 );
            }
            EXPECT_NEAR( d.accelRate(), e.accel_rate, 1.0e-9 );
            if ( e.accel_rate > 0.0 )
            {
                EXPECT_NEAR( std::fabs( std::remainder( d.accelDir() - e.accel_dir, 360.0 ) ), 0.0, 1.0e-9 );
            }
            EXPECT_NEAR( d.staminaCost(), e.cost, 1.0e-9 );
        }
    }
}

TEST_F( ServerDashTest, ABackwardPushExistsWhereADirectionReachesItWithinHalfAStep )
{
    struct Case {
        double dir;
        bool can[SETTING_COUNT];
    };
    const Case cases[] = {
        { 0.0, { true, true, true, true, false, false } },
        { 30.0, { true, true, true, true, false, false } },
        { 90.0, { true, true, true, true, false, true } },
        { -90.0, { true, true, true, true, false, true } },
        // away from the back is forward: every server has that
        { 180.0, { true, true, true, true, true, true } },
        { 135.0, { true, true, true, true, false, true } },
        { 60.0, { true, true, true, true, false, false } },
    };
    for ( int s = 0; s < SETTING_COUNT; ++s )
    {
        SCOPED_TRACE( kSettingParams[s] );
        use( static_cast< Setting >( s ) );
        for ( const Case & c : cases )
        {
            EXPECT_EQ( ServerParam::instance().canDashBackward( c.dir ), c.can[s] ) << "dir " << c.dir;
        }
    }
}

// The dash for an acceleration along body + dir: in the form sent, with the
// rate of that form, bounded, and 0 where nothing gives it.
TEST_F( ServerDashTest, TheDashForAnAccelerationIsTheFormSent )
{
    const double rate = 0.006;  // effort 1, the default dash_power_rate
    struct Want {
        double power;
        double dir;
    };
    struct Case {
        double accel;
        double dir;
        double dash_rate;
        Want e[SETTING_COUNT];
    };
    const double back = 0.3 / ( rate * 0.7 );
    const Case cases[] = {
        { 0.3, 0.0, rate, { { 50.0, 0.0 }, { 50.0, 0.0 }, { 50.0, 0.0 }, { 50.0, 0.0 }, { 50.0, 0.0 }, { 50.0, 0.0 } } },
        { -0.3, 0.0, rate, { { -50.0, 0.0 }, { back, 180.0 }, { back, 180.0 }, { back, 180.0 }, { 0.0, 0.0 }, { 0.0, 0.0 } } },
        // backward from the side runs at the side rate on every server
        { -0.12, 90.0, rate, { { -50.0, 90.0 }, { 50.0, -90.0 }, { 50.0, -90.0 }, { 50.0, -90.0 }, { 0.0, 0.0 }, { 50.0, -90.0 } } },
        // more than a dash gives: the most the server runs
        { 1.0e9, 0.0, rate, { { 100.0, 0.0 }, { 100.0, 0.0 }, { 100.0, 0.0 }, { 100.0, 0.0 }, { 100.0, 0.0 }, { 100.0, 0.0 } } },
        { -1.0e9, 0.0, rate, { { -100.0, 0.0 }, { 100.0, 180.0 }, { 100.0, 180.0 }, { 100.0, 180.0 }, { 0.0, 0.0 }, { 0.0, 0.0 } } },
        // a player that no dash moves
        { 0.3, 0.0, 0.0, { { 0.0, 0.0 }, { 0.0, 0.0 }, { 0.0, 0.0 }, { 0.0, 0.0 }, { 0.0, 0.0 }, { 0.0, 0.0 } } },
    };
    for ( int s = 0; s < SETTING_COUNT; ++s )
    {
        SCOPED_TRACE( kSettingParams[s] );
        use( static_cast< Setting >( s ) );
        for ( const Case & c : cases )
        {
            SCOPED_TRACE( testing::Message() << "accel " << c.accel << " dir " << c.dir << " rate " << c.dash_rate );
            const ServerDash d = ServerParam::instance().dashForAccel( c.accel, c.dir, c.dash_rate );
            EXPECT_NEAR( d.power, c.e[s].power, 1.0e-6 );
            if ( c.e[s].power != 0.0 )
            {
                EXPECT_NEAR( std::fabs( std::remainder( d.dir - c.e[s].dir, 360.0 ) ), 0.0, 1.0e-9 );
                // and the form sent gives the acceleration asked, where it can
                if ( std::fabs( c.accel ) < 1.0 )
                {
                    const double along = d.accelRate() * c.dash_rate
                                         * std::cos( ( d.accelDir() - c.dir ) * M_PI / 180.0 );
                    EXPECT_NEAR( along, c.accel, 1.0e-9 );
                }
            }
        }
    }
}

// The stamina bound keeps a backward power backward and charges what the
// form sent costs: double for a negative power, the power itself for a
// forward one turned round. A stamina that is not a number allows nothing.
TEST_F( ServerDashTest, TheStaminaBoundChargesTheFormSent )
{
    const PlayerType type;
    const double nan = std::numeric_limits< double >::quiet_NaN();
    struct Case {
        double above_reserve;  //!< stamina over the recovery reserve
        double power;
        double dir;
        double e[4];  //!< NEGATIVE, ANY_1, ANY_45, ANY_90
    };
    const Case cases[] = {
        { 60.0, 100.0, 0.0, { 60.0, 60.0, 60.0, 60.0 } },
        { 60.0, -100.0, 0.0, { -30.0, -60.0, -60.0, -60.0 } },
        { 60.0, -40.0, 90.0, { -30.0, -40.0, -40.0, -40.0 } },
        { 4000.0, -100.0, 0.0, { -100.0, -100.0, -100.0, -100.0 } },
        { 4000.0, -1.0e9, 0.0, { -100.0, -100.0, -100.0, -100.0 } },
        { 4000.0, 1.0e9, 0.0, { 100.0, 100.0, 100.0, 100.0 } },
        { nan, 100.0, 0.0, { 0.0, 0.0, 0.0, 0.0 } },
        { nan, -100.0, 0.0, { 0.0, 0.0, 0.0, 0.0 } },
    };
    for ( int s = NEGATIVE; s <= ANY_90; ++s )
    {
        SCOPED_TRACE( kSettingParams[s] );
        use( static_cast< Setting >( s ) );
        const ServerParam & SP = ServerParam::instance();
        const double reserve = SP.recoverDecThr() * SP.staminaMax() + 1.0;
        for ( const Case & c : cases )
        {
            const StaminaModel m( reserve + c.above_reserve, 1.0, 1.0, -1.0 );
            const double p = m.limitDashPowerByStamina( type, c.power, c.dir );
            EXPECT_NEAR( p, c.e[s], 1.0e-9 ) << "stamina +" << c.above_reserve << " power " << c.power << " dir " << c.dir;
        }
    }
}
