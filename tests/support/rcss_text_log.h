// TextLogLine: the lines of the server's text log
#ifndef DOVA_TESTS_SUPPORT_RCSS_TEXT_LOG_H
#define DOVA_TESTS_SUPPORT_RCSS_TEXT_LOG_H

#include <map>
#include <set>
#include <string>
#include <vector>

namespace dova_test {

/*!
  \brief one line of the server's text log: "CYCLE,STOPPED\tTEXT", where
  TEXT is "Recv NAME: MESSAGE" for what a client sent (NAME is TEAM_UNUM
  for a player, "Coach" for the trainer) or a line of the server's own
  ("(referee play_on)", ...).
 */
struct TextLogLine {
    long cycle = 0;
    long stopped = 0;
    std::string sender;  //!< empty for the server's own lines
    std::string message;  //!< what was received, or the whole text
};

//! the lines of a text log; lines of other forms are skipped
std::vector< TextLogLine > read_text_log( const std::string & path );

//! how many body commands (dash, turn, kick, tackle, catch, move) the text holds
int count_body_commands( const std::string & commands );

//! the word of a line of the referee's ("play_on" of "(referee play_on)"), or an empty string for other lines
std::string referee_word( const TextLogLine & l );

//! per uniform number of the team, the cycles in which the server heard anything from the player
std::map< int, std::set< long > > heard_cycles( const std::vector< TextLogLine > & lines,
                                                const std::string & team );

//! a line, for the tests of what reads the log
TextLogLine text_log_line( const long cycle,
                           const long stopped,
                           const std::string & sender,
                           const std::string & message );

}  // namespace dova_test

#endif
