// SampleCommunication: the team's say policy, its reports and its attention choice
#ifndef SAMPLE_COMMUNICATION_H
#define SAMPLE_COMMUNICATION_H

#include "communication.h"

#include <dova/common/game_time.h>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief the default policy: one sender per cycle in a rotation every
  teammate computes alike; the sender reports the ball and the players
  teammates heard of least; attention goes to the sender or to the
  teammate that matters most for the ball.
 */
class SampleCommunication
    : public Communication {
public:
    //! one reportable object of sayBallAndPlayers
    struct SayCandidate {
        int number;  //!< 0 the ball, 1-11 ours, 12-22 theirs (unum + 11)
        const dova::AbstractPlayerObject * player;  //!< null for the ball
        double score;
    };

private:
    int M_current_sender_unum;
    dova::GameTime M_teammate_send_time[12];  //!< by uniform number
    dova::GameTime M_opponent_send_time[12];

public:
    SampleCommunication();

    bool execute( dova::PlayerAgent * agent ) override;

    int currentSenderUnum() const { return M_current_sender_unum; }
    const dova::GameTime & teammateSendTime( const int unum ) const { return M_teammate_send_time[unum]; }
    const dova::GameTime & opponentSendTime( const int unum ) const { return M_opponent_send_time[unum]; }

    void rotateSender( dova::PlayerAgent * agent );

    bool sayRecovery( dova::PlayerAgent * agent );
    bool sayStamina( dova::PlayerAgent * agent );

    void setPlayerSendTime( const dova::WorldModel & world,
                            const int side,
                            const int unum );

    bool shouldSayBall( dova::PlayerAgent * agent );
    bool shouldSayOpponentGoalie( dova::PlayerAgent * agent );
    bool sayBallAndPlayers( dova::PlayerAgent * agent );

    void chooseAttention( dova::PlayerAgent * agent );

    // complete reports that the per-cycle policy does not use
    bool sayBall( dova::PlayerAgent * agent );
    bool sayGoalie( dova::PlayerAgent * agent );
    bool sayPlayers( dova::PlayerAgent * agent );
    bool sayOpponent( dova::PlayerAgent * agent );
    bool sayTwoOpponents( dova::PlayerAgent * agent );
    bool sayThreeOpponents( dova::PlayerAgent * agent );
    bool sayDefenseLine( dova::PlayerAgent * agent );
    bool sayOffsideLine( dova::PlayerAgent * agent );
    bool saySelf( dova::PlayerAgent * agent );
    bool sayIntercept( dova::PlayerAgent * agent );
    bool goalieSeesManyPlayers( dova::PlayerAgent * agent );

private:
    //! the characters still free in this cycle's say message
    static int freeSayLength( const dova::PlayerAgent * agent );

    //! records the send time of a report's entry number (1-11 ours, 12-22 theirs)
    void setEntrySendTime( const dova::WorldModel & world,
                           const int number );
};

#endif
