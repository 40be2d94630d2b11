// Reading the cycle of a message to the coach or the trainer
#ifndef DOVA_COACH_SERVER_CYCLE_H
#define DOVA_COACH_SERVER_CYCLE_H

namespace dova {

//! the largest cycle a server message may carry; the time's arithmetic stays far from overflow
constexpr long MAX_SERVER_CYCLE = 0x7fffffffL;

//! what stands where a message's cycle should be
enum class ServerCycle {
    MISSING,  //!< no number at all
    OUT_OF_RANGE,  //!< a number below 0 or beyond MAX_SERVER_CYCLE: garbage, not a time
    READ,  //!< a cycle to count on
};

/*!
  \brief reads the decimal cycle at the head of text (blanks before it are skipped).
  \param cycle set only when the result is READ
*/
ServerCycle read_server_cycle( const char * text, long & cycle );

}  // namespace dova

#endif
