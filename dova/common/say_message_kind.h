// SayMessageKind: the header character and payload layout of each say-message kind
#ifndef DOVA_COMMON_SAY_MESSAGE_KIND_H
#define DOVA_COMMON_SAY_MESSAGE_KIND_H

namespace dova {

/*!
  \brief a say-message kind as it travels: its header character, then up
  to two payload fields of fixed widths. The kind's builder writes and its
  parser reads the message by this one description.
*/
struct SayMessageKind {
    char header;
    int widths[2];  //!< characters of the payload fields, in order; 0 for none

    //! characters of the whole message, header included
    constexpr int length() const { return 1 + widths[0] + widths[1]; }

    //! where payload field i (0 or 1) starts, counted from the header
    constexpr int offset( const int i ) const { return i == 0 ? 1 : 1 + widths[0]; }
};

namespace say_kind {

// clang-format off
inline constexpr SayMessageKind BALL = { 'b', { 5, 0 } };               //!< ball position and velocity
inline constexpr SayMessageKind PASS = { 'p', { 4, 5 } };               //!< receiver and its point; ball position and velocity
inline constexpr SayMessageKind INTERCEPT = { 'i', { 1, 1 } };          //!< interceptor number (12-22 opponents); cycles
inline constexpr SayMessageKind GOALIE = { 'g', { 4, 0 } };             //!< their goalie's position and body
inline constexpr SayMessageKind GOALIE_AND_PLAYER = { 'e', { 7, 0 } };  //!< their goalie; one player's number and position
inline constexpr SayMessageKind BALL_GOALIE = { 'G', { 9, 0 } };        //!< ball position and velocity; their goalie
inline constexpr SayMessageKind OFFSIDE_LINE = { 'o', { 1, 0 } };       //!< offside line x
inline constexpr SayMessageKind DEFENSE_LINE = { 'd', { 1, 0 } };       //!< defense line x
inline constexpr SayMessageKind WAIT_REQUEST = { 'w', { 0, 0 } };       //!< the header alone
inline constexpr SayMessageKind PASS_REQUEST = { 'h', { 3, 0 } };       //!< the wanted point
inline constexpr SayMessageKind STAMINA = { 's', { 1, 0 } };            //!< stamina rate
inline constexpr SayMessageKind RECOVERY = { 'r', { 1, 0 } };           //!< recovery rate
inline constexpr SayMessageKind DRIBBLE = { 'D', { 3, 0 } };            //!< target point and queued count
inline constexpr SayMessageKind ONE_PLAYER = { 'P', { 3, 0 } };         //!< a player's number and position
inline constexpr SayMessageKind TWO_PLAYER = { 'Q', { 6, 0 } };         //!< two of them
inline constexpr SayMessageKind THREE_PLAYER = { 'R', { 9, 0 } };       //!< three of them
inline constexpr SayMessageKind SELF = { 'S', { 4, 0 } };               //!< the sender's position, body and stamina
inline constexpr SayMessageKind TEAMMATE = { 'T', { 4, 0 } };           //!< a teammate's number, position and body
inline constexpr SayMessageKind OPPONENT = { 'O', { 4, 0 } };           //!< an opponent's number, position and body
inline constexpr SayMessageKind BALL_PLAYER = { 'B', { 5, 4 } };        //!< ball position and velocity; a player with body
// clang-format on

}  // namespace say_kind
}  // namespace dova

#endif
