// An action effector for the object tests, driven through a minimal agent
// whose own world model the tests leave alone.
#ifndef DOVA_TESTS_PLAYER_OBJECT_EFFECTOR_SUPPORT_H
#define DOVA_TESTS_PLAYER_OBJECT_EFFECTOR_SUPPORT_H

#include <dova/player/action_effector.h>

#include <functional>
#include <memory>
#include <string>

namespace objects_test {

class EffectorAgent {
private:
    struct Impl;
    std::unique_ptr< Impl > M_impl;

public:
    //! a left player number 7 in play_on
    EffectorAgent();
    ~EffectorAgent();

    dova::ActionEffector & effector();

    //! hands a server message to the agent
    void receive( const std::string & msg );

    //! one decision whose body registers through the effector
    void decide( const std::function< void( dova::ActionEffector & ) > & body );

    //! the agent's decision kicks with that power and direction
    void decideKick( const double power,
                     const double dir );
};

}  // namespace objects_test

#endif
