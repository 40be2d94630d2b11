// Cost of the intercept table's update, the per-cycle prediction of who
// reaches the ball first, for a whole game's 22 players. The situation is
// the fullstate of a captured session at cycle 120 (eight players on the
// pitch) with the real server parameters and player types; the missing
// fourteen players stand at fixed formation spots.
#include <dova/player/intercept_table.h>

#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/fullstate_sensor.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <list>
#include <string>

namespace {

using namespace dova;

// Returns the first line of the named fixture that starts with prefix. It returns an empty string
// if the file cannot be opened or holds no such line, and callers treat that empty result as a
// missing fixture.
std::string
fixtureLine( const char * name,
             const std::string & prefix )
{
    std::ifstream in( std::string( DOVA_TEST_DATA_DIR "/fixtures/server/" ) + name );
    std::string line;
    while ( std::getline( in, line ) )
    {
        // compare( 0, prefix.size(), prefix ) == 0 is a starts-with test. A line shorter than
        // prefix compares unequal rather than throwing.
        if ( line.compare( 0, prefix.size(), prefix ) == 0 )
        {
            return line;
        }
    }
    return std::string();
}

//! the session's server parameters and player types, once per process
bool
loadParameters()
{
    // A static local's initialiser runs once per process, so the parameters are parsed only once
    // however many Situations are built. A failure is remembered too and is never retried.
    static const bool s_loaded = []()
    {
        const std::string server = fixtureLine( "server_param_v14.txt", "(server_param " );
        const std::string player = fixtureLine( "player_param_v14.txt", "(player_param " );
        if ( server.empty() || player.empty()
             || ! ServerParam::instance().parse( server.c_str(), 14.0 )
             || ! PlayerParam::instance().parse( player.c_str(), 14.0 ) )
        {
            return false;
        }
        PlayerTypeSet::instance().rebuildDefaultType();

        std::ifstream types( DOVA_TEST_DATA_DIR "/fixtures/server/player_types_v14.txt" );
        std::string line;
        while ( std::getline( types, line ) )
        {
            PlayerTypeSet::instance().insert( PlayerType( line.c_str(), 14.0 ) );
        }
        return true;
    }();
    return s_loaded;
}

// Holds one intercept world and everything it points into. The world's four lists hold pointers
// into players, and the world holds pointers to those lists, so a copy of a Situation would still
// point at the original. players is a std::list so that earlier element addresses stay valid while
// emplace_back adds more.
class Situation {
public:
    std::list< PlayerObject > players;
    InterceptWorld::PlayerPtrs teammates_from_self;
    InterceptWorld::PlayerPtrs opponents_from_self;
    InterceptWorld::PlayerPtrs teammates_from_ball;
    InterceptWorld::PlayerPtrs opponents_from_ball;
    InterceptWorld world;
    // ok is set only at the very end of the constructor. Any early return leaves it false, and
    // runUpdate then skips the benchmark with an error.
    bool ok = false;

    explicit Situation( const Vector2D & ball_vel )
    {
        const std::string full = fixtureLine( "intercept_fullstate_v14.txt", "(fullstate " );
        if ( ! loadParameters() || full.empty() )
        {
            return;
        }

        FullstateSensor fs;
        fs.parse( full.c_str(), 14.0, GameTime( 120, 0 ) );

        // These are local copies, so the filler players appended below do not change the sensor's
        // own lists.
        FullstateSensor::PlayerCont ours = fs.leftPlayers();
        FullstateSensor::PlayerCont theirs = fs.rightPlayers();

        // the rest of both teams at formation spots
        const Vector2D spots[] = {
            { -30.0, -10.0 },
            { -30.0, 10.0 },
            { -5.0, 20.0 },
            { 0.0, -5.0 },
            { 25.0, 5.0 },
            { 30.0, -20.0 },
            { 40.0, 0.0 },
            { 20.0, 25.0 },
            { 35.0, 15.0 },
            { -10.0, -20.0 },
            { -20.0, 30.0 },
            { 5.0, 30.0 },
            { -40.0, -5.0 },
            { 15.0, -5.0 },
        };
        int spot = 0;
        for ( FullstateSensor::PlayerCont * team : { &ours, &theirs } )
        {
            const int side = ( team == &ours ? 1 : -1 );
            // Fills each team from its next free number up to 11; a team with 4 recorded players
            // gets numbers 5 to 11. spot keeps counting across both teams, so the filler players
            // take the spots in order.
            for ( int unum = static_cast< int >( team->size() ) + 1; unum <= 11; ++unum )
            {
                FullstateSensor::PlayerRecord r;
                r.side = side;
                r.unum = unum;
                // With unum 5 and spot 0 the type is 15 % 18 = 15. The modulus keeps every type
                // index in 0 to 17.
                r.type = ( unum * 3 + spot ) % 18;
                r.pos = spots[spot % 14];
                r.body = 30.0 * spot;
                // Speeds are all 0.2, with directions stepping by 45 degrees; spot 3, for example,
                // moves at 135 degrees.
                r.vel = Vector2D::fromPolar( 0.2, 45.0 * spot );
                team->push_back( r );
                ++spot;
            }
        }

        // self points into ours, which no longer changes after the fill loop, so the pointer stays
        // valid.
        const FullstateSensor::PlayerRecord * self = nullptr;
        for ( const FullstateSensor::PlayerRecord & r : ours )
        {
            if ( r.unum == 2 ) self = &r;
        }
        // Gives up if our number 2 is absent or its type is not among the loaded player types.
        if ( ! self || ! PlayerTypeSet::instance().get( self->type ) )
        {
            return;
        }

        world.time = GameTime( 120, 0 );
        world.game_mode = GameMode::PlayOn;
        world.our_side = 1;
        world.last_kicker_side = -1;
        world.self.unum = 2;
        world.self.pos_valid = true;
        world.self.pos = self->pos;
        world.self.vel = self->vel;
        world.self.body = self->body;
        world.self.type = PlayerTypeSet::instance().get( self->type );
        world.self.stamina = StaminaModel( self->stamina, self->effort, self->recovery,
                                           self->stamina_capacity );
        world.ball.pos_valid = true;
        world.ball.pos = fs.ballPos();
        world.ball.vel = ball_vel;
        world.ball.pos_count = 0;
        world.ball.seen_pos_count = 0;
        world.ball.dist_from_self = self->pos.dist( fs.ballPos() );

        for ( FullstateSensor::PlayerCont * team : { &ours, &theirs } )
        {
            for ( const FullstateSensor::PlayerRecord & r : *team )
            {
                // Skips the self, which the world holds separately; the remaining players go into
                // players.
                if ( r.side == 1 && r.unum == 2 ) continue;
                players.emplace_back();
                PlayerObject & p = players.back();
                // Reads the self and ball positions already stored in world, so those assignments
                // must come before this loop.
                p.updateByFullstate( r, world.self.pos, world.ball.pos );
                p.setPlayerType( r.type );
                ( r.side == 1 ? teammates_from_self : opponents_from_self ).push_back( &p );
            }
        }

        // The ball-ordered lists start as copies of the self-ordered lists and are then re-sorted
        // by distance from the ball.
        teammates_from_ball = teammates_from_self;
        opponents_from_ball = opponents_from_self;
        auto by_self = []( const PlayerObject * a, const PlayerObject * b )
        { return a->distFromSelf() < b->distFromSelf(); };
        auto by_ball = []( const PlayerObject * a, const PlayerObject * b )
        { return a->distFromBall() < b->distFromBall(); };
        std::sort( teammates_from_self.begin(), teammates_from_self.end(), by_self );
        std::sort( opponents_from_self.begin(), opponents_from_self.end(), by_self );
        std::sort( teammates_from_ball.begin(), teammates_from_ball.end(), by_ball );
        std::sort( opponents_from_ball.begin(), opponents_from_ball.end(), by_ball );

        world.teammates_from_self = &teammates_from_self;
        world.opponents_from_self = &opponents_from_self;
        world.teammates_from_ball = &teammates_from_ball;
        world.opponents_from_ball = &opponents_from_ball;
        // Any count other than 21 other players marks the situation as unusable.
        ok = ( players.size() == 21 );
    }
};

void
runUpdate( benchmark::State & state,
           const Vector2D & ball_vel )
{
    // The situation is built outside the timed loop, once per benchmark run.
    Situation s( ball_vel );
    if ( ! s.ok )
    {
        state.SkipWithError( "fixture missing" );
        return;
    }

    InterceptTable table;
    std::int64_t cycle = 120;
    for ( auto _ : state )
    {
        // Each iteration sets a new cycle (121, 122 and so on), so no two updates see the same
        // time.
        s.world.time = GameTime( ++cycle, 0 );
        table.update( s.world );
        benchmark::DoNotOptimize( table.selfReachCycle() );
        benchmark::DoNotOptimize( table.opponentReachCycle() );
    }
    // These counters are read after the loop, so they report the last update's results next to the
    // timing.
    state.counters["self_solutions"] = static_cast< double >( table.selfSolutions().size() );
    state.counters["self_reach"] = table.selfReachCycle();
}

// the ball as it lay in that cycle
void
BM_InterceptTableUpdateStillBall( benchmark::State & state )
{
    runUpdate( state, Vector2D( 0.0, 0.0 ) );
}
BENCHMARK( BM_InterceptTableUpdateStillBall );

// the same ball kicked towards the centre circle: the long cache and every
// horizon of the self's search
void
BM_InterceptTableUpdateRollingBall( benchmark::State & state )
{
    // A speed of about 2.51 per cycle: sqrt( 2.2 * 2.2 + 1.2 * 1.2 ) = sqrt( 6.28 ).
    runUpdate( state, Vector2D( 2.2, 1.2 ) );
}
BENCHMARK( BM_InterceptTableUpdateRollingBall );

}  // namespace
