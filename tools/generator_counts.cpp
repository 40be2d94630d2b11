// dova_generator_counts: what the chain search offered and chose for the ball holder, replayed from a game
//
//   dova_generator_counts [--cycles OUT] [player options] FILE   (the file last)
//
// FILE is a player's offline client log (written online with
// --offline_logging). The team player is fed the same messages with the
// same options and decides where the recording decided; its installed
// action generator is wrapped so that every first-action call of the chain
// search is counted. In every play_on cycle in which the player can kick
// the ball (a ball-holder cycle) the tool notes, per kind of candidate
// (by its description), how many the search was offered, the first action
// of the chosen chain, and the kick the player sent, if any. Printed: one
// line "holder-cycles N searched N shot-after N" (searches in which some
// first action was followed by a shot), one "offered KIND CYCLES
// CANDIDATES" per kind, one "chosen KIND N" per first action (a chain
// ending in a shot as "KIND+shoot") and one "acted KIND N" per command
// kind, "kick-at-goal" for kicks that would cross the goal line between
// the posts. With --cycles, one line per ball-holder cycle goes to OUT,
// with the value of the present situation ("root") and, per kind, the
// best value of its candidates as one-action chains.

#include "chain_action/action_generator.h"
#include "chain_action/chain_search_cache.h"
#include "chain_action/cooperative_action.h"
#include "recording_replay.h"
#include "sample_player.h"

#include <dova/common/basic_client.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

//! the first-action candidates of the cycle's searches, by description
struct RootOffer {
    long cycle = -1;
    bool searched = false;
    std::map< std::string, int > count;
    //! per description the best-valued candidate as a one-step chain
    std::map< std::string, std::pair< double, CooperativeAction::ConstPtr > > best;
    double root_value = 0.0;
    int shot_after = 0;  //!< chains a shot was appended to
};

class CountingGenerator
    : public ActionGenerator {
private:
    ActionGenerator::ConstPtr M_inner;
    std::shared_ptr< RootOffer > M_offer;

public:
    CountingGenerator( ActionGenerator::ConstPtr inner,
                       std::shared_ptr< RootOffer > offer )
        : M_inner( std::move( inner ) ),
          M_offer( std::move( offer ) )
    {}

    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override
    {
        const std::size_t before = result->size();
        M_inner->generate( result, state, wm, path );
        if ( M_offer->cycle != wm.time().cycle() )
        {
            *M_offer = RootOffer();
            M_offer->cycle = wm.time().cycle();
        }
        if ( path.empty() )
        {
            M_offer->searched = true;
            const FieldEvaluator::ConstPtr evaluator = ChainSearchCache::instance().fieldEvaluator();
            M_offer->root_value = ( *evaluator )( state, {} );
            for ( std::size_t i = before; i < result->size(); ++i )
            {
                const ChainStep & step = ( *result )[i];
                const std::string kind = step.action->description();
                ++M_offer->count[kind];
                const double value = ( *evaluator )( *step.state, { step } );
                auto b = M_offer->best.find( kind );
                if ( b == M_offer->best.end() || b->second.first < value )
                {
                    M_offer->best[kind] = std::make_pair( value, step.action );
                }
            }
        }
        else
        {
            for ( std::size_t i = before; i < result->size(); ++i )
            {
                if ( ( *result )[i].action->category() == ActionCategory::Shoot ) ++M_offer->shot_after;
            }
        }
    }
};

class CountingPlayer
    : public SamplePlayer {
public:
    //! filled by the wrapped generator during the decision
    const std::shared_ptr< RootOffer > offer_ptr = std::make_shared< RootOffer >();
    const RootOffer & offer = *offer_ptr;
    std::ostream * cycles_out = nullptr;

    long holder_cycles = 0;
    long searched = 0;
    std::map< std::string, long > offered_cycles;  //!< cycles with at least one
    std::map< std::string, long > offered_total;
    long shot_after_cycles = 0;
    std::map< std::string, long > chosen;
    std::map< std::string, long > acted;

    bool start( dova::BasicClient * client,
                const std::vector< std::string > & args )
    {
        std::vector< const char * > argv = { "dova_generator_counts" };
        for ( const std::string & a : args ) argv.push_back( a.c_str() );
        return init( client, static_cast< int >( argv.size() ), argv.data() );
    }

    ActionGenerator::ConstPtr makeActionGenerator() const override
    {
        return std::make_shared< CountingGenerator >( SamplePlayer::makeActionGenerator(), offer_ptr );
    }

protected:
    void decide() override
    {
        const dova::WorldModel & wm = world();
        const bool holder = ( wm.gameMode().type() == dova::GameMode::PlayOn
                              && wm.self().isKickable()
                              && wm.self().tackleExpires() <= 0 );
        const dova::Vector2D self_pos = wm.self().pos();
        const dova::Vector2D ball_pos = wm.ball().pos();

        SamplePlayer::decide();

        if ( ! holder ) return;
        ++holder_cycles;

        const bool this_cycle = ( offer.cycle == wm.time().cycle() && offer.searched );
        std::string first = "-";
        std::string second;
        if ( this_cycle )
        {
            ++searched;
            for ( const auto & c : offer.count )
            {
                ++offered_cycles[c.first];
                offered_total[c.first] += c.second;
            }
            if ( offer.shot_after > 0 ) ++shot_after_cycles;
            const std::vector< ChainStep > & chain = ChainSearchCache::instance().graph().bestChain();
            if ( ! chain.empty() )
            {
                first = chain.front().action->description();
                if ( chain.size() > 1 ) second = chain[1].action->description();
            }
            ++chosen[first + ( second.empty() ? "" : "+" + second )];
        }

        const std::string act = actedKind();
        ++acted[act];

        if ( cycles_out )
        {
            char buf[256];
            std::snprintf( buf, sizeof( buf ), "%ld unum %d self %.1f %.1f ball %.1f %.1f", static_cast< long >( wm.time().cycle() ),
                           wm.self().unum(), self_pos.x, self_pos.y, ball_pos.x, ball_pos.y );
            *cycles_out << buf << " offered";
            if ( this_cycle )
            {
                std::snprintf( buf, sizeof( buf ), " root %.1f", offer.root_value );
                *cycles_out << buf;
                for ( const auto & c : offer.count )
                {
                    const auto & b = offer.best.at( c.first );
                    std::snprintf( buf, sizeof( buf ), "=%d[best %.1f to %d (%.1f %.1f)]", c.second, b.first,
                                   b.second->targetPlayerUnum(), b.second->targetPoint().x, b.second->targetPoint().y );
                    *cycles_out << ' ' << c.first << buf;
                }
            }
            if ( this_cycle && offer.shot_after > 0 ) *cycles_out << " shot-after=" << offer.shot_after;
            *cycles_out << " chosen " << first << ( second.empty() ? "" : "+" + second );
            if ( this_cycle )
            {
                const ActionChainGraph & g = ChainSearchCache::instance().graph();
                const CooperativeAction & a = *g.bestChain().front().action;
                std::snprintf( buf, sizeof( buf ), " to %d (%.1f %.1f) value %.1f", a.targetPlayerUnum(), a.targetPoint().x,
                               a.targetPoint().y, g.bestEvaluation() );
                *cycles_out << buf;
            }
            *cycles_out << " acted " << act << '\n';
        }
    }

private:
    std::string actedKind() const
    {
        const dova::PlayerBodyCommand * body = effector().bodyCommand();
        if ( ! body ) return "none";
        switch ( body->type() )
        {
        case dova::PlayerCommand::KICK:
        {
            const dova::ServerParam & SP = dova::ServerParam::instance();
            const dova::Vector2D b = world().ball().pos();
            const dova::Vector2D v = effector().queuedNextBallVel();
            if ( v.x > 0.0 )
            {
                const double speed = v.length();
                const double along = ( SP.pitchHalfLength() - b.x ) / v.x * speed;
                const double y = b.y + v.y / v.x * ( SP.pitchHalfLength() - b.x );
                if ( along <= speed / ( 1.0 - SP.ballDecay() ) && std::fabs( y ) <= 0.5 * SP.goalWidth() )
                {
                    return "kick-at-goal";
                }
            }
            return v.length() < 1.0 ? "kick-soft" : "kick";
        }
        case dova::PlayerCommand::DASH:
            return "dash";
        case dova::PlayerCommand::TURN:
            return "turn";
        case dova::PlayerCommand::TACKLE:
            return "tackle";
        case dova::PlayerCommand::CATCH:
            return "catch";
        case dova::PlayerCommand::MOVE:
            return "move";
        default:
            return "other";
        }
    }
};

}  // namespace

int
main( int argc, char ** argv )
{
    std::vector< std::string > args( argv + 1, argv + argc );
    std::unique_ptr< std::ofstream > cycles;
    if ( args.size() >= 2 && args[0] == "--cycles" )
    {
        cycles.reset( new std::ofstream( args[1].c_str() ) );
        args.erase( args.begin(), args.begin() + 2 );
    }
    if ( args.empty() )
    {
        std::cerr << "usage: dova_generator_counts [--cycles OUT] [player options] FILE" << std::endl;
        return 1;
    }
    const std::string path = args.back();
    args.pop_back();

    std::ifstream in( path.c_str() );
    if ( ! in )
    {
        std::cerr << "cannot read " << path << std::endl;
        return 1;
    }

    dova::BasicClient client;
    client.setClientMode( dova::BasicClient::OFFLINE );
    CountingPlayer player;
    player.cycles_out = cycles.get();
    if ( ! player.start( &client, args ) )
    {
        return 1;
    }
    client.setServerAlive( true );

    replay_recording( player, in );

    std::printf( "holder-cycles %ld searched %ld shot-after %ld\n", player.holder_cycles, player.searched,
                 player.shot_after_cycles );
    for ( const auto & o : player.offered_cycles )
    {
        std::printf( "offered %s %ld %ld\n", o.first.c_str(), o.second, player.offered_total[o.first] );
    }
    for ( const auto & c : player.chosen )
    {
        std::printf( "chosen %s %ld\n", c.first.c_str(), c.second );
    }
    for ( const auto & a : player.acted )
    {
        std::printf( "acted %s %ld\n", a.first.c_str(), a.second );
    }
    return 0;
}
