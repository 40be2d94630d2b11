// Bhv_bomtelOffensiveMove: an attacker's off-ball move toward free space
#ifndef BHV_BOMTEL_OFFENSIVE_MOVE_H
#define BHV_BOMTEL_OFFENSIVE_MOVE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

#include <array>
#include <vector>

namespace dova {
class WorldModel;
}

/*!
  \brief an attacking field player without the ball: tackles when that
  pays, goes for the ball when it is the fastest of its team, and otherwise
  runs to a free-space point near its home position (our ball) or marks a
  loose opponent or fills a gap of their line (their ball); never beyond the
  offside line.
 */
class Bhv_bomtelOffensiveMove
    : public dova::SoccerBehavior {
public:
    //! the points of the line search; unused slots hold Vector2D::INVALID
    using LineGapPoints = std::array< dova::Vector2D, 5 >;
    //! the ordered players of their last line; missing ones invalid
    using LinePlayers = std::array< dova::Vector2D, 4 >;

private:
    const dova::Vector2D M_home_pos;

public:
    explicit Bhv_bomtelOffensiveMove( const dova::Vector2D & home_pos )
        : M_home_pos( home_pos )
    {}

    //! always true; unless the tackle acted, one body command and a neck
    bool execute( dova::PlayerAgent * agent ) override;

    //! the dash power toward target, with a stamina-saving flag of its own
    static double getDashPower( const dova::PlayerAgent * agent,
                                const dova::Vector2D & target );

    /*!
      \brief the gaps of their last line: between neighbouring line players
      and between the outermost ones and the touch lines (n players give
      n + 1 points, ordered from +y to -y)
     */
    static void getLineGapPoints( const dova::PlayerAgent * agent,
                                  LineGapPoints & points,
                                  LinePlayers * line_players = nullptr );

    //! the points midway between neighbouring opponents around center, as seen from it
    static std::vector< dova::Vector2D > getBallAreaGapPoints( const dova::PlayerAgent * agent,
                                                               const dova::Vector2D & center );

    //! forgets the stamina-saving flag (for tests)
    static void resetState();
    static bool isRecovering();
};

#endif
