// replay_recording: feeds a player the messages of its offline client log
#ifndef DOVA_TOOLS_RECORDING_REPLAY_H
#define DOVA_TOOLS_RECORDING_REPLAY_H

#include <istream>
#include <string>

/*!
  \brief hands every line of a recording to the player, one message each.
  The recording marks where the player decided with "(think)"; the see that
  came just before may already have made the replay decide in that cycle,
  and then the mark is passed over.
 */
template < typename Player >
void
replay_recording( Player & player,
                  std::istream & in )
{
    std::string line;
    while ( std::getline( in, line ) )
    {
        if ( ! line.empty() && line.back() == '\r' ) line.pop_back();
        if ( line.empty() ) continue;
        if ( line == "(think)" && player.lastDecisionTime() == player.currentTime() ) continue;
        player.replayMessage( line.c_str() );
    }
}

#endif
