// The opponents met farther up the pitch, and the thresholds that change with them
#ifndef OPPONENT_THRESHOLDS_H
#define OPPONENT_THRESHOLDS_H

#include <string>

/*
  A few opponents are known to play their forwards high up the pitch; against
  them the defence marks and cuts pass lines farther forward. Their names
  (compared whole and case-sensitively with the name the world model saw
  first) and every threshold that changes with them live here.
 */

//! the opponents that are met farther up the pitch
constexpr const char * HIGH_LINE_OPPONENTS[] = { "DUNKAR2012", "DUNKAR2013", "Quombaxilon" };

//! marking midfielders (numbers 6 to 8) take a new mark only at or behind this x
constexpr double MARK_MIDFIELDER_MAX_X = -20.0;
constexpr double MARK_MIDFIELDER_MAX_X_HIGH_LINE = 0.0;

//! the side backs cut pass lines only while the ball x is at least this
constexpr double PASS_LINE_MARK_MIN_BALL_X = 1.0;
constexpr double PASS_LINE_MARK_MIN_BALL_X_HIGH_LINE = -15.0;

inline bool
is_high_line_opponent( const std::string & their_team_name )
{
    for ( const char * name : HIGH_LINE_OPPONENTS )
    {
        if ( their_team_name == name ) return true;
    }
    return false;
}

inline double
mark_midfielder_max_x( const std::string & their_team_name )
{
    return ( is_high_line_opponent( their_team_name )
                 ? MARK_MIDFIELDER_MAX_X_HIGH_LINE
                 : MARK_MIDFIELDER_MAX_X );
}

inline double
pass_line_mark_min_ball_x( const std::string & their_team_name )
{
    return ( is_high_line_opponent( their_team_name )
                 ? PASS_LINE_MARK_MIN_BALL_X_HIGH_LINE
                 : PASS_LINE_MARK_MIN_BALL_X );
}

#endif
