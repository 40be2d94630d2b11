// The records of the game logs: play modes, binary records and their fields
#include <dova/rcg/types.h>

#include <algorithm>

namespace dova {
namespace rcg {

// Entries are in play-mode order, so a name's position is its play-mode number; index 0 is the
// empty name, which playModeIndex also returns for names it does not know.
const char * const PLAYMODE_STRINGS[PLAYMODE_MAX] = {
    "",
    "before_kick_off",
    "time_over",
    "play_on",
    "kick_off_l",
    "kick_off_r",
    "kick_in_l",
    "kick_in_r",
    "free_kick_l",
    "free_kick_r",
    "corner_kick_l",
    "corner_kick_r",
    "goal_kick_l",
    "goal_kick_r",
    "goal_l",
    "goal_r",
    "drop_ball",
    "offside_l",
    "offside_r",
    "penalty_kick_l",
    "penalty_kick_r",
    "first_half_over",
    "pause",
    "human_judge",
    "foul_charge_l",
    "foul_charge_r",
    "foul_push_l",
    "foul_push_r",
    "foul_multiple_attack_l",
    "foul_multiple_attack_r",
    "foul_ballout_l",
    "foul_ballout_r",
    "back_pass_l",
    "back_pass_r",
    "free_kick_fault_l",
    "free_kick_fault_r",
    "catch_fault_l",
    "catch_fault_r",
    "indirect_free_kick_l",
    "indirect_free_kick_r",
    "penalty_setup_l",
    "penalty_setup_r",
    "penalty_ready_l",
    "penalty_ready_r",
    "penalty_taken_l",
    "penalty_taken_r",
    "penalty_miss_l",
    "penalty_miss_r",
    "penalty_score_l",
    "penalty_score_r",
};

int
playModeIndex( const std::string & name )
{
    // A linear search over all 50 names; an empty name matches index 0, so it and an unknown name
    // both give 0.
    for ( int i = 0; i < PLAYMODE_MAX; ++i )
    {
        if ( name == PLAYMODE_STRINGS[i] )
        {
            return i;
        }
    }
    return 0;
}

std::string
TeamRecord::name() const
{
    const unsigned char * begin = bytes.data();
    // Stops at the first NUL, or after all 16 bytes when the name fills the field and has no
    // terminator.
    const unsigned char * end = std::find( begin, begin + NAME_SIZE, '\0' );
    return std::string( begin, end );
}

void
TeamRecord::setName( const std::string & name )
{
    // The whole field is zeroed first, so a shorter name leaves no bytes of an earlier one behind;
    // a 16-character name gets no NUL, and name() handles that by its bound.
    std::fill( bytes.begin(), bytes.begin() + NAME_SIZE, 0 );
    std::copy_n( name.begin(), std::min( name.size(), NAME_SIZE ), bytes.begin() );
}

std::string
MessageRecord::text() const
{
    const unsigned char * begin = textField();
    // The search is bounded by TEXT_SIZE, so a text with no NUL still ends inside the record.
    const unsigned char * end = std::find( begin, begin + TEXT_SIZE, '\0' );
    return std::string( begin, end );
}

}  // namespace rcg
}  // namespace dova
