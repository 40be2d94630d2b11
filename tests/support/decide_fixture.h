// DecideFixture: the team player told a scene, deciding for real as the player program does
#ifndef DOVA_TESTS_SUPPORT_DECIDE_FIXTURE_H
#define DOVA_TESTS_SUPPORT_DECIDE_FIXTURE_H

#include "sample_player.h"

#include "skill_fixture.h"

#include <dova/common/basic_client.h>
#include <dova/common/time_stamp.h>
#include <dova/player/view_mode.h>

#include <functional>
#include <string>
#include <vector>

namespace dova_test {

//! what one decision left: the registered body command and what the agent sent after it
struct Decision {
    std::string body;  //!< the body command's text, "(dash 100)"; empty when none
    std::string body_name;  //!< "dash", "kick", ...; empty when none
    bool searched = false;  //!< the chain search ran in this cycle
    bool turn_neck = false;
    std::string view;  //!< the width asked for; empty when none
    std::string error_text;  //!< what the decision wrote to the error stream
    //! every datagram the agent sent in the cycle, whole, as the server reads them
    std::vector< std::string > sent;
};

//! a client that runs offline and keeps every datagram the agent sends
class RecordingClient
    : public dova::BasicClient {
public:
    std::vector< std::string > sent;

    int sendText( const char * msg ) override
    {
        sent.emplace_back( msg );
        return dova::BasicClient::sendText( msg );
    }
};

//! the team player deciding for real; a test may act on it just before
class DecidingPlayer
    : public SamplePlayer {
public:
    std::function< void( DecidingPlayer & ) > before_decide;
    Decision * out = nullptr;

    bool initWith( dova::BasicClient * client,
                   const std::vector< std::string > & args );

protected:
    void decide() override;
};

/*!
  \brief a team player (our number 7, or the goalie number 1) told a scene
  by a fullstate and aged by sense_body messages, then deciding once on
  "(think)". The process-wide strategy reads the team's formations.
 */
class DecideFixture {
private:
    RecordingClient M_client;
    DecidingPlayer M_player;
    dova::TimeStamp M_now;
    dova::ViewWidth M_view_before;
    Decision * M_out;
    std::string M_play_mode;

public:
    const bool goalie;
    const int unum;

    explicit DecideFixture( const bool goalie_ = false );

    DecideFixture( const DecideFixture & ) = delete;
    DecideFixture & operator=( const DecideFixture & ) = delete;

    DecidingPlayer & player() { return M_player; }
    const dova::BasicClient & client() const { return M_client; }

    //! one server message, at the clock of the last cycle
    void replay( const std::string & msg );

    //! a new cycle of the scene (game times never repeat within a test), then the decision
    Decision decide( const Scene & scene,
                     const std::function< void( DecidingPlayer & ) > & before = nullptr );
};

}  // namespace dova_test

#endif
