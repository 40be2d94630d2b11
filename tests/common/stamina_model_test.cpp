// Tests of StaminaModel
#include <dova/common/stamina_model.h>

#include <dova/common/game_time.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include "param_test_util.h"

#include <gtest/gtest.h>

using dova::GameTime;
using dova::PlayerType;
using dova::ServerParam;
using dova::StaminaModel;

namespace {

class StaminaModelTest : public ::testing::Test {
protected:
    param_test::RecordRestorer M_restore;
    PlayerType M_type;  // the default type under the built-in parameters
};

}  // namespace

TEST_F( StaminaModelTest, OneCycle )
{
    // A default model has stamina 4000 and an unknown capacity of −1; the constructor below takes
    // stamina, effort, recovery and capacity in that order.
    StaminaModel m;
    EXPECT_DOUBLE_EQ( m.stamina(), 4000.0 );
    EXPECT_DOUBLE_EQ( m.capacity(), -1.0 );

    // at the maximum only the effort moves
    StaminaModel full( 4000.0, 0.9, 1.0, -1.0 );
    // At the maximum stamina the cycle's increment has no room, and the effort rises by 0.01 from
    // 0.9.
    full.applyWait( M_type );
    EXPECT_DOUBLE_EQ( full.stamina(), 4000.0 );
    EXPECT_NEAR( full.effort(), 0.91, 1.0e-12 );
    EXPECT_DOUBLE_EQ( full.recovery(), 1.0 );

    StaminaModel forward;
    // A forward dash of 100 costs 100 and the increment adds 45: 4000 − 100 + 45 = 3945.
    forward.applyDash( M_type, 100.0 );
    EXPECT_DOUBLE_EQ( forward.stamina(), 3945.0 );
    StaminaModel backward;
    // A backward dash costs twice its power, so −50 costs the same 100.
    backward.applyDash( M_type, -50.0 );
    EXPECT_DOUBLE_EQ( backward.stamina(), 3945.0 );

    // never below 0, then the cycle's increment with the lowered recovery
    StaminaModel tired( 50.0, 1.0, 1.0, -1.0 );
    // The dash takes stamina to 0, not −150; below the threshold recovery drops to 0.998 and
    // effort to 0.995, and the increment of 45 is scaled by the new recovery.
    tired.applyDash( M_type, 200.0 );
    EXPECT_NEAR( tired.recovery(), 0.998, 1.0e-12 );
    EXPECT_NEAR( tired.stamina(), 45.0 * 0.998, 1.0e-9 );
    EXPECT_NEAR( tired.effort(), 0.995, 1.0e-12 );

    // the thresholds themselves already count
    StaminaModel at_recover( 1200.0, 0.8, 1.0, -1.0 );
    // Exactly at 1200 recovery already drops; exactly at 2400 effort already rises by 0.01.
    at_recover.applyWait( M_type );
    EXPECT_NEAR( at_recover.recovery(), 0.998, 1.0e-12 );
    StaminaModel at_effort( 2400.0, 0.8, 1.0, -1.0 );
    at_effort.applyWait( M_type );
    EXPECT_NEAR( at_effort.effort(), 0.81, 1.0e-12 );

    // bounded below by the minimums
    StaminaModel floor_values( 0.0, 0.6, 0.5, -1.0 );
    // Three waits on empty stamina would lower both, but effort stays at its minimum 0.6 and
    // recovery at 0.5.
    floor_values.applyWaits( M_type, 3 );
    EXPECT_DOUBLE_EQ( floor_values.effort(), 0.6 );
    EXPECT_DOUBLE_EQ( floor_values.recovery(), 0.5 );

    StaminaModel mixed;
    // Two waits then three dashes in one call equal the separate calls: the waits leave 4000 and
    // each dash nets −55.
    mixed.applyWaitsAndDashes( M_type, 2, 3, 100.0 );
    StaminaModel stepwise;
    stepwise.applyWaits( M_type, 2 );
    stepwise.applyDashes( M_type, 3, 100.0 );
    EXPECT_DOUBLE_EQ( mixed.stamina(), stepwise.stamina() );
    EXPECT_DOUBLE_EQ( mixed.stamina(), 4000.0 - 3 * 55.0 );
}

TEST_F( StaminaModelTest, Capacity )
{
    // no server limit: the capacity is not touched
    StaminaModel unlimited( 3000.0, 1.0, 1.0, 10.0 );
    // Under the built-in stamina_capacity of −1 the capacity isn't used, so the full 45 is added
    // and the capacity stays 10.
    unlimited.applyWait( M_type );
    EXPECT_DOUBLE_EQ( unlimited.stamina(), 3045.0 );
    EXPECT_DOUBLE_EQ( unlimited.capacity(), 10.0 );

    // With a server capacity the increment comes out of the model's capacity: only 10 is added, it
    // drops to 0, and after that a wait adds nothing.
    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (stamina_capacity 130600))", 14.0 ) );
    StaminaModel limited( 3000.0, 1.0, 1.0, 10.0 );
    limited.applyWait( M_type );
    EXPECT_DOUBLE_EQ( limited.stamina(), 3010.0 );
    EXPECT_DOUBLE_EQ( limited.capacity(), 0.0 );
    limited.applyWait( M_type );
    EXPECT_DOUBLE_EQ( limited.stamina(), 3010.0 );

    // an unknown capacity never takes stamina away
    StaminaModel unknown( 3000.0, 1.0, 1.0, -1.0 );
    // Under a server capacity, a model whose capacity is unknown (−1) gets no increment at all.
    unknown.applyWait( M_type );
    EXPECT_DOUBLE_EQ( unknown.stamina(), 3000.0 );

    StaminaModel fresh;
    // init takes the starting values from the type and the server, the capacity included.
    fresh.init( M_type );
    EXPECT_DOUBLE_EQ( fresh.stamina(), 4000.0 );
    EXPECT_DOUBLE_EQ( fresh.effort(), 1.0 );
    EXPECT_DOUBLE_EQ( fresh.recovery(), 1.0 );
    EXPECT_DOUBLE_EQ( fresh.capacity(), 130600.0 );
}

TEST_F( StaminaModelTest, RecoveryResetAtTheStartOfEachHalf )
{
    const struct {
        long cycle;
        bool reset;
    } cases[] = {
        { 0, false },
        { 1, true },
        { 2, false },
        { 3001, true },
        { 3002, false },
        { 6001, false },
        { 9001, false },
    };
    // With the built-in half_time of 300 the halves start at cycles 1 and 3001, ten cycles per
    // unit; there recovery goes back to 1.0, while cycle 0 and cycles past the second half leave
    // it.
    for ( const auto & c : cases )
    {
        StaminaModel m( 4000.0, 1.0, 0.7, -1.0 );
        // Stamina, effort and capacity are taken from the sense_body values as given.
        m.updateFromSenseBody( 3000.0, 0.9, 500.0, GameTime( c.cycle, 0 ) );
        EXPECT_DOUBLE_EQ( m.stamina(), 3000.0 );
        EXPECT_DOUBLE_EQ( m.effort(), 0.9 );
        EXPECT_DOUBLE_EQ( m.capacity(), 500.0 );
        EXPECT_DOUBLE_EQ( m.recovery(), c.reset ? 1.0 : 0.7 ) << c.cycle;
    }

    // a server without halves has no first cycle to reset at
    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (half_time 0))", 14.0 ) );
    // half_time 0 gives no half starts, so even cycle 1 leaves recovery at 0.7.
    StaminaModel m( 4000.0, 1.0, 0.7, -1.0 );
    m.updateFromSenseBody( 3000.0, 0.9, 500.0, GameTime( 1, 0 ) );
    EXPECT_DOUBLE_EQ( m.recovery(), 0.7 );

    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (half_time 2147483647))", 14.0 ) );
    // A half as long as an int allows still starts at cycle 1; m is the model above, its recovery
    // still 0.7.
    m.updateFromSenseBody( 3000.0, 0.9, 500.0, GameTime( 1, 0 ) );
    EXPECT_DOUBLE_EQ( m.recovery(), 1.0 );
}

// Half lengths and counts anywhere in the int range the server may send
TEST_F( StaminaModelTest, HalvesOfAnyLengthAndCount )
{
    const struct {
        const char * param;
        long cycle;
        bool reset;
    } cases[] = {
        { "(server_param (half_time 2147483647) (nr_normal_halfs 2147483647))", 1, true },
        { "(server_param (half_time 2147483647) (nr_normal_halfs 2147483647))", 2147483647, false },
        { "(server_param (half_time 1) (nr_normal_halfs 2147483647))", 2147483641, true },
        { "(server_param (half_time 300) (nr_normal_halfs -2147483648))", 1, false },
        { "(server_param (half_time -2147483648) (nr_normal_halfs 2))", 1, false },
        { "(server_param (half_time 300) (nr_normal_halfs 0))", 1, false },
    };
    for ( const auto & c : cases )
    {
        // Lengths and counts at the ends of the int range, negative or zero included, must neither
        // overflow nor reset wrongly: with half_time 1, cycle 2147483641 is 1 plus a whole number
        // of ten-cycle halves.
        ASSERT_TRUE( ServerParam::instance().parse( c.param, 14.0 ) ) << c.param;
        StaminaModel m( 4000.0, 1.0, 0.7, -1.0 );
        m.updateFromSenseBody( 3000.0, 0.9, 500.0, GameTime( c.cycle, 0 ) );
        EXPECT_DOUBLE_EQ( m.recovery(), c.reset ? 1.0 : 0.7 ) << c.param << ' ' << c.cycle;
    }
}

TEST_F( StaminaModelTest, LimitDashPowerByStamina )
{
    const struct {
        double stamina;
        double capacity;
        double power;
        double limited;
    } cases[] = {
        { 1500.0, -1.0, 100.0, 100.0 },
        { 1250.0, -1.0, 100.0, 49.0 },
        { 1250.0, -1.0, -100.0, -24.5 },
        { 4000.0, -1.0, 150.0, 100.0 },
        { 4000.0, -1.0, -150.0, -100.0 },
        { 1000.0, -1.0, 100.0, 0.0 },
        { 1250.0, 500.0, 100.0, 49.0 },
        { 0.0, 0.0, 100.0, 0.0 },  // extra_stamina is 0 by default
    };
    for ( const auto & c : cases )
    {
        const StaminaModel m( c.stamina, 1.0, 1.0, c.capacity );
        // Stamina 1250 allows 49 forward and, since a backward dash costs double, −24.5 backward;
        // 1000 allows nothing; ±150 is clamped to ±100.
        EXPECT_NEAR( m.limitDashPowerByStamina( M_type, c.power ), c.limited, 1.0e-9 )
            << c.stamina << " " << c.power;
    }

    // with the capacity used up a type may dash into its extra stamina
    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (extra_stamina 50))", 14.0 ) );
    // extra is built after extra_stamina is set to 50, unlike M_type.
    const PlayerType extra;
    EXPECT_NEAR( StaminaModel( 0.0, 1.0, 1.0, 0.0 ).limitDashPowerByStamina( extra, 100.0 ), 50.0, 1.0e-9 );
    // Capacities of 0 and 0.00001 both count as used up and allow 50 from the extra stamina; 0.1
    // doesn't, and with no stamina left the power is 0.
    EXPECT_NEAR( StaminaModel( 0.0, 1.0, 1.0, 0.00001 ).limitDashPowerByStamina( extra, 100.0 ), 50.0, 1.0e-9 );
    EXPECT_NEAR( StaminaModel( 0.0, 1.0, 1.0, 0.1 ).limitDashPowerByStamina( extra, 100.0 ), 0.0, 1.0e-9 );
}
