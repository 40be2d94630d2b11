// The forced cross, direct and lead passes: their candidates, their choice, their kick and their score
#include "chain_action/bhv_froce_cross.h"
#include "chain_action/bhv_froce_direct_pass.h"
#include "chain_action/bhv_froce_lead_pass.h"
#include "chain_action/forced_pass_util.h"

#include "support/ball_holder_util.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using ball_holder_test::heard_pass;
using ball_holder_test::HeardPass;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

//! what one execute of a forced pass made and did
struct Made {
    bool result = false;
    std::vector< CooperativeAction::ConstPtr > candidates;  //!< lowest score first
    CooperativeAction::ConstPtr best;
    HeardPass heard;
};

template < typename Behavior >
Made
force( SkillFixture & f,
       const Scene & s )
{
    Made made;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               Behavior pass;
               made.result = pass.execute( a );
               for ( const auto & c : pass.candidates() ) made.candidates.push_back( c.second );
               if ( ! made.candidates.empty() ) made.best = made.candidates.back();
               made.heard = heard_pass( *a );
               return made.result; } );
    return made;
}

//! our 7 at (0, 0) with the ball, our 9 ahead; their keeper and two defenders deep
Scene
pass_scene( const Vector2D & receiver_pos )
{
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) );
    s.teammates = { scenePlayer( 9, receiver_pos ) };
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ),
                    scenePlayer( 2, Vector2D( 40.0, -20.0 ), 180.0 ),
                    scenePlayer( 3, Vector2D( 40.0, 20.0 ), 180.0 ) };
    return s;
}

/*!
  \brief the registered kick sends the ball toward target, or it is the
  first kick of a sequence and keeps the ball
 */
void
expect_kick_toward( const Scene & s,
                    const SkillFixture & f,
                    const Vector2D & target )
{
    ASSERT_EQ( f.command.name, "kick" );
    ServerModel m( s );
    const Vector2D vel = m.step( f.command );
    if ( ! m.kickable() )
    {
        EXPECT_NEAR( vel.angle().degree(), ( target - s.ball_pos ).angle().degree(), 2.0 );
    }
}

class ForcedPassTest
    : public dova_test::KickSkillTestBase {};

}  // namespace

TEST_F( ForcedPassTest, DirectPassGoesToWhereTheReceiverStands )
{
    const Scene s = pass_scene( Vector2D( 15.0, 5.0 ) );
    SkillFixture f;
    const Made made = force< Bhv_FroceDirectPass >( f, s );

    ASSERT_TRUE( made.result );
    ASSERT_EQ( made.candidates.size(), 1u );
    EXPECT_EQ( made.best->description(), std::string( "FroceDirectPass" ) );
    EXPECT_EQ( made.best->targetPlayerUnum(), 9 );
    EXPECT_LT( made.best->targetPoint().dist( Vector2D( 15.0, 5.0 ) ), 1.0e-6 );
    EXPECT_TRUE( made.best->isFinalAction() );

    expect_kick_toward( s, f, made.best->targetPoint() );
    EXPECT_NE( f.others.pointto, "" );
}

TEST_F( ForcedPassTest, LeadPassesGoToTheRingsAroundWhereTheReceiverStops )
{
    // he runs up the pitch: the rings lie around where he will stop
    Scene s = pass_scene( Vector2D( 15.0, 5.0 ) );
    s.teammates[0].vel = Vector2D( 0.4, 0.0 );
    SkillFixture f;
    const Made made = force< Bhv_FroceLeadPass >( f, s );

    ASSERT_TRUE( made.result );
    ASSERT_FALSE( made.candidates.empty() );
    EXPECT_LE( made.candidates.size(), 72u );

    const dova::PlayerType & type = dova_test::defaultPlayerType();
    const Vector2D stop = Vector2D( 15.0, 5.0 ) + Vector2D( 0.4, 0.0 ) / ( 1.0 - type.playerDecay() );
    for ( const CooperativeAction::ConstPtr & c : made.candidates )
    {
        EXPECT_EQ( c->description(), std::string( "FroceLeadhPass" ) );
        const double ring = stop.dist( c->targetPoint() ) / 1.1;
        EXPECT_NEAR( ring, std::round( ring ), 1.0e-6 ) << c->targetPoint();
        EXPECT_GE( std::round( ring ), 1.0 );
        EXPECT_LE( std::round( ring ), 4.0 );
    }

    expect_kick_toward( s, f, made.best->targetPoint() );
    EXPECT_NE( f.others.pointto, "" );
}

TEST_F( ForcedPassTest, OutsidePlayOnTheyStillPassWithOneKick )
{
    for ( const char * mode : { "free_kick_l", "kick_in_l" } )
    {
        const Scene base = pass_scene( Vector2D( 15.0, 5.0 ) );
        Scene s = base;
        s.play_mode = mode;

        SkillFixture fd;
        const Made direct = force< Bhv_FroceDirectPass >( fd, s );
        SkillFixture fl;
        const Made lead = force< Bhv_FroceLeadPass >( fl, s );

        for ( const Made * made : { &direct, &lead } )
        {
            ASSERT_TRUE( made->result ) << mode;
            // one kick gives all the ball gets
            const double one_kick = fd.world().self().kickRate() * dova::ServerParam::instance().maxPower();
            for ( const CooperativeAction::ConstPtr & c : made->candidates )
            {
                EXPECT_LE( c->firstBallSpeed(), one_kick + 1.0e-9 ) << mode;
            }
        }
        for ( SkillFixture * f : { &fd, &fl } )
        {
            ASSERT_EQ( f->command.name, "kick" ) << mode;
            // one kick sends the ball away at once
            ServerModel m( s );
            m.step( f->command );
            EXPECT_FALSE( m.kickable() ) << mode;
        }
        // the ball has left: the receiver is told
        EXPECT_TRUE( direct.heard.parsed ) << mode;
        EXPECT_EQ( direct.heard.pass.receiver, 9 ) << mode;
    }
}

TEST_F( ForcedPassTest, NothingInPenaltyKicks )
{
    Scene s = pass_scene( Vector2D( 15.0, 5.0 ) );
    s.play_mode = "penalty_setup_l";
    SkillFixture fd, fl, fc;
    const Made direct = force< Bhv_FroceDirectPass >( fd, s );
    const Made lead = force< Bhv_FroceLeadPass >( fl, s );
    const Made cross = force< Bhv_FroceCross >( fc, s );
    for ( const Made * made : { &direct, &lead, &cross } )
    {
        EXPECT_FALSE( made->result );
        EXPECT_TRUE( made->candidates.empty() );
    }
    for ( SkillFixture * f : { &fd, &fl, &fc } )
    {
        EXPECT_EQ( f->command.name, "" );
    }
}

TEST_F( ForcedPassTest, AFailedKickDoesNothingMore )
{
    // the ball lies out of reach: the candidates are made, the kick fails
    Scene s = pass_scene( Vector2D( 15.0, 5.0 ) );
    s.ball_pos = Vector2D( 3.0, 0.0 );
    SkillFixture fd, fl;
    const Made direct = force< Bhv_FroceDirectPass >( fd, s );
    const Made lead = force< Bhv_FroceLeadPass >( fl, s );
    for ( const Made * made : { &direct, &lead } )
    {
        EXPECT_FALSE( made->candidates.empty() );
        EXPECT_FALSE( made->result );
        EXPECT_EQ( made->heard.queued, 0 );
    }
    for ( SkillFixture * f : { &fd, &fl } )
    {
        EXPECT_EQ( f->others.pointto, "" );
    }
}

TEST_F( ForcedPassTest, GoalKickLeadPassesStopAtOurPenaltyArea )
{
    // rings around our 6 just outside the corner of our penalty area: in a
    // goal kick the first ring point inside it ends his candidates
    Scene s = dova_test::ballScene( Vector2D( -45.6, -5.0 ), 0.0, Vector2D( -45.0, -5.0 ) );
    s.teammates = { scenePlayer( 6, Vector2D( -34.5, 20.0 ) ) };
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) };

    Scene free_kick = s;
    free_kick.play_mode = "free_kick_l";
    Scene goal_kick = s;
    goal_kick.play_mode = "goal_kick_l";

    SkillFixture ff, fg;
    const Made free = force< Bhv_FroceLeadPass >( ff, free_kick );
    const Made goal = force< Bhv_FroceLeadPass >( fg, goal_kick );

    int free_in_area = 0;
    for ( const CooperativeAction::ConstPtr & c : free.candidates )
    {
        if ( c->targetPoint().x < -35.0 && std::fabs( c->targetPoint().y ) < 21.16 ) ++free_in_area;
    }
    ASSERT_GT( free_in_area, 0 );
    EXPECT_LT( goal.candidates.size(), free.candidates.size() );
    for ( const CooperativeAction::ConstPtr & c : goal.candidates )
    {
        EXPECT_FALSE( c->targetPoint().x < -35.0 && std::fabs( c->targetPoint().y ) < 21.16 ) << c->targetPoint();
    }
}

TEST_F( ForcedPassTest, ProductScoreRewardsOneKickAndPunishesAnOpponentAhead )
{
    const Vector2D point( 15.0, 5.0 );
    struct Case {
        const char * name;
        Vector2D opponent;  //!< 5 m from the receive point either way
    };
    const Case cases[] = {
        { "ahead", point + Vector2D( 5.0, 0.0 ) },
        { "behind", point - Vector2D( 5.0, 0.0 ) },
    };

    double one_kick[2] = { 0.0, 0.0 };
    double two_kicks[2] = { 0.0, 0.0 };
    for ( int i = 0; i < 2; ++i )
    {
        Scene s = pass_scene( point );
        s.opponents.push_back( scenePlayer( 5, cases[i].opponent, 180.0 ) );
        SkillFixture f;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   const dova::WorldModel & wm = a->world();
                   const Bhv_FroceThroughPass::ReceiverRecord r( wm.ourPlayer( 9 ), wm.ball().pos() );
                   one_kick[i] = forced_pass::product_score( wm, point, 1, r );
                   two_kicks[i] = forced_pass::product_score( wm, point, 2, r );
                   return true; } );
        EXPECT_GT( two_kicks[i], 0.0 ) << cases[i].name;
        EXPECT_NEAR( one_kick[i] / two_kicks[i], 1.2, 1.0e-9 ) << cases[i].name;
    }
    EXPECT_NEAR( two_kicks[0] / two_kicks[1], 0.95, 1.0e-9 );
}

namespace {

//! our 7 with the ball at (38, -14), our 9 and 10 before their goal, their
//! keeper far off
Scene
cross_scene()
{
    Scene s = dova_test::ballScene( Vector2D( 37.4, -14.0 ), 45.0, Vector2D( 38.0, -14.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( 44.0, -4.0 ) ),
                    scenePlayer( 10, Vector2D( 44.0, 3.0 ) ) };
    s.opponents = { scenePlayer( 1, Vector2D( 51.5, 6.0 ), 180.0, true ),
                    scenePlayer( 2, Vector2D( 47.0, 15.0 ), 180.0 ) };
    return s;
}

}  // namespace

TEST_F( ForcedPassTest, CrossGoesToTheReceiverWithTheMostRoom )
{
    // an opponent 5 m out from the ball, 19 degrees up: 40 degrees from the
    // cross to our 9, 51 from the cross to our 10. Both crosses are kept,
    // and the more open one is kicked, though our 9 comes first
    Scene s = cross_scene();
    s.opponents.push_back( scenePlayer( 3, Vector2D( 38.0, -14.0 ) + Vector2D::fromPolar( 5.0, 19.0 ), 180.0 ) );
    SkillFixture f;
    const Made made = force< Bhv_FroceCross >( f, s );

    ASSERT_EQ( made.candidates.size(), 2u );
    EXPECT_EQ( made.candidates.front()->targetPlayerUnum(), 9 );
    EXPECT_EQ( made.best->targetPlayerUnum(), 10 );
    EXPECT_EQ( made.best->description(), std::string( "FroceCross" ) );
    EXPECT_FALSE( made.best->isFinalAction() );

    ASSERT_TRUE( made.result );
    expect_kick_toward( s, f, made.best->targetPoint() );
    EXPECT_NE( f.others.pointto, "" );
}

TEST_F( ForcedPassTest, CrossesWithEqualRoomKeepTheFirstReceiver )
{
    // nobody near either cross: both have all the room, the first stays
    const Scene s = cross_scene();
    SkillFixture f;
    const Made made = force< Bhv_FroceCross >( f, s );
    ASSERT_EQ( made.candidates.size(), 1u );
    EXPECT_EQ( made.best->targetPlayerUnum(), 9 );
    EXPECT_TRUE( made.result );
}
