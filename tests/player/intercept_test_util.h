// Helpers of the intercept tests: putting the parameters back
#ifndef DOVA_TESTS_PLAYER_INTERCEPT_TEST_UTIL_H
#define DOVA_TESTS_PLAYER_INTERCEPT_TEST_UTIL_H

#include <dova/player/intercept_table.h>

#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <string>

namespace intercept_test {

//! puts the process-wide parameters back when a test changed them
class ParamRestorer {
private:
    std::string M_server;

public:
    ParamRestorer()
        : M_server( dova::ServerParam::instance().toMessageString() )
    {}
    ~ParamRestorer()
    {
        dova::ServerParam::instance().parse( M_server.c_str(), 14.0 );
        dova::PlayerTypeSet::instance().rebuildDefaultType();
    }
};

//! the world of a player on the left side in play_on, position and ball known
inline dova::InterceptWorld
play_on_world( const dova::PlayerType & type )
{
    dova::InterceptWorld w;
    w.time = dova::GameTime( 100, 0 );
    w.game_mode = dova::GameMode::PlayOn;
    w.our_side = 1;
    w.last_kicker_side = 1;
    w.self.unum = 7;
    w.self.pos_valid = true;
    w.self.type = &type;
    w.self.stamina = dova::StaminaModel( dova::ServerParam::instance().staminaMax(),
                                         type.effortMax(), 1.0, -1.0 );
    w.ball.pos_valid = true;
    w.ball.pos_count = 0;
    w.ball.seen_pos_count = 0;
    return w;
}

//! the ball's distance from the self as the ball object keeps it
inline void
place_ball( dova::InterceptWorld & w,
            const dova::Vector2D & pos,
            const dova::Vector2D & vel )
{
    w.ball.pos = pos;
    w.ball.vel = vel;
    w.ball.dist_from_self = w.self.pos.dist( pos );
}

//! the ball positions as the table caches them
inline std::vector< dova::Vector2D >
ball_cache( const dova::InterceptWorld & w,
            const int size = 31 )
{
    std::vector< dova::Vector2D > cache;
    dova::Vector2D pos = w.ball.pos;
    dova::Vector2D vel = w.ball.vel;
    cache.push_back( pos );
    for ( int i = 1; i < size; ++i )
    {
        pos += vel;
        vel *= dova::ServerParam::instance().ballDecay();
        cache.push_back( pos );
    }
    return cache;
}

}  // namespace intercept_test

#endif
