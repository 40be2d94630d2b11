// The choice and the kick that every field role shares
#ifndef FIELD_ROLE_SCHEME_H
#define FIELD_ROLE_SCHEME_H

namespace dova {
class PlayerAgent;
class WorldModel;
}  // namespace dova

/*!
  \brief whether the player plays the ball this cycle: it can kick it, and
  no teammate that can kick it too is strictly nearer to it.
 */
bool field_role_plays_ball( const dova::WorldModel & world );

/*!
  \brief the field roles' kick: the cycle's best chain, else the basic
  offensive kick. True when the chain acted.
 */
bool field_role_kick( dova::PlayerAgent * agent );

#endif
