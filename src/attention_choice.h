// The attention rule both say policies share: the teammate nearest to the ball
#ifndef ATTENTION_CHOICE_H
#define ATTENTION_CHOICE_H

namespace dova {
class PlayerAgent;
}

/*!
  \brief attends to the first non-ghost teammate nearest to the ball (seen
  within 5 cycles) when it is about to play the ball, the ball is lost, or
  it stands within near_ball_dist of the ball; true when it did.
 */
bool attend_nearest_to_ball( dova::PlayerAgent * agent,
                             const double near_ball_dist );

#endif
