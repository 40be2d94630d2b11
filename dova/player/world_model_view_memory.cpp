// The world model's memory of what was seen: ghosts and the view directions.

#include <dova/player/world_model.h>
#include <dova/player/world_model_internal.h>

#include <dova/common/logger.h>
#include <dova/common/server_param.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

using namespace world_model_internal;

// Marks remembered objects that were not seen although varea should have shown them. A point
// counts as visible when it is nearer than the reduced radius or inside the view cone narrowed by
// a margin. Areas with no width or no origin are skipped.
void
WorldModel::checkGhost( const ViewArea & varea )
{
    const ServerParam & SP = ServerParam::instance();
    const double w = varea.width_;
    if ( w <= 0.0 || ! varea.origin_.isValid() )
    {
        return;
    }

    // The radius is reduced by the self's speed divided by its decay, times 0.1.
    const double self_move = M_self.vel().length() / M_self.playerType().playerDecay() * 0.1;

    // Only a ball not seen this cycle (rposCount above 0) with a valid position is checked.
    if ( M_ball.rposCount() > 0
         && M_ball.posValid() )
    {
        // The radius shrinks with ball speed and with posCount, up to 4. Example: visible distance
        // 3.0, self term 0.05, speed 0.94 with decay 0.94 giving 0.05, posCount 2 giving 0.24: r =
        // 3.0 - 0.05 - 0.05 - 0.24 - 0.25 = 2.41.
        const double r = SP.visibleDistance()
                         - self_move
                         - M_ball.vel().length() / SP.ballDecay() * 0.05
                         - 0.12 * std::min( M_ball.posCount(), 4 )
                         - 0.25;
        const Vector2D rel = M_ball.pos() - varea.origin_;
        if ( rel.length() < r
             || std::fabs( ( rel.angle() - varea.angle_ ).degree() ) < w * 0.5 - 5.0 )
        {
            debugLog.addText( Logger::WORLD, "%s (checkGhost) ball is a ghost", FILE_TAG );
            M_ball.setGhost();
        }
    }

    const double r = SP.visibleDistance() - self_move - 0.25;

    auto inside = [&]( const PlayerObject & p,
                       const double & margin )
    {
        if ( ! p.pos().isValid() ) return false;
        const Vector2D rel = p.pos() - varea.origin_;
        return rel.length() < r
               || std::fabs( ( rel.angle() - varea.angle_ ).degree() ) < w * 0.5 - margin;
    };

    for ( PlayerCont * cont : { &M_teammates, &M_opponents } )
    {
        // Teammates must lie 5 degrees inside the cone edge to count, opponents 1 degree.
        const double margin = ( cont == &M_teammates ? 5.0 : 1.0 );
        for ( PlayerCont::iterator it = cont->begin(); it != cont->end(); )
        {
            if ( it->posCount() == 0
                 || ! inside( *it, margin ) )
            {
                ++it;
                continue;
            }

            if ( cont == &M_opponents )
            {
                debugLog.addText( Logger::WORLD, "%s (checkGhost) setGhost to opponent %d (%.1f %.1f).",
                                  FILE_TAG, it->unum(), it->pos().x, it->pos().y );
            }

            // Numbered objects, and those unseen for fewer than 10 cycles, are only marked. An
            // unnumbered object unseen for 10 or more cycles is erased once its ghostCount reaches
            // 2.
            if ( it->unum() != -1
                 || it->posCount() < 10 )
            {
                it->setGhost();
                ++it;
            }
            else if ( it->ghostCount() >= 2 )
            {
                it = cont->erase( it );
            }
            else
            {
                it->setGhost();
                ++it;
            }
        }
    }

    for ( PlayerCont::iterator it = M_unknown_players.begin(); it != M_unknown_players.end(); )
    {
        if ( it->posCount() == 0
             || ! inside( *it, 1.0 ) )
        {
            ++it;
            continue;
        }

        // An unknown player inside the view and within 42.4 of the self, or one already marked, is
        // erased; a farther unmarked one is marked once.
        if ( it->distFromSelf() < 42.4  // (sqrt(2) * 30) the far limit of unknown sight
             || it->isGhost() )
        {
            it = M_unknown_players.erase( it );
        }
        else
        {
            it->setGhost();
            ++it;
        }
    }
}

void
WorldModel::updateDirCount( const ViewArea & varea )
{
    // The margin is 3.5 when the self moved more than 0.5 last cycle, else 2.5; it narrows the
    // area at both edges.
    const double margin = ( M_self.lastMove().isValid()
                                    && M_self.lastMove().length() > 0.5
                                ? 3.5
                                : 2.5 );

    const double left_edge = AngleDeg::normalize( varea.angle_.degree() - varea.width_ * 0.5 );
    const double left = AngleDeg::normalize( left_edge + margin );
    const double right = AngleDeg::normalize( AngleDeg::normalize( varea.angle_.degree()
                                                                   + varea.width_ * 0.5 )
                                              - margin );

    // Starts at the sector that holds the left edge and steps by DIR_STEP while is_left_of(t,
    // left) holds. Each loop is bounded to DIR_CONF_DIVS steps, so wrap-around at 180 degrees
    // cannot make it run forever.
    double t = -180.0 + DIR_STEP * dir_index( left_edge );
    int guard = 0;
    while ( is_left_of( t, left ) && ++guard <= DIR_CONF_DIVS )
    {
        t = AngleDeg::normalize( t + DIR_STEP );
    }

    guard = 0;
    while ( is_left_of( t, right ) && ++guard <= DIR_CONF_DIVS )
    {
        int idx = dir_index( t );
        if ( idx > DIR_CONF_DIVS - 1 )
        {
            reportPrefix( std::cerr );
            std::cerr << " DIR_CONF over flow  " << idx << std::endl;
            idx = DIR_CONF_DIVS - 1;
        }
        else if ( idx < 0 )
        {
            reportPrefix( std::cerr );
            std::cerr << " DIR_CONF down flow  " << idx << std::endl;
            idx = 0;
        }
        // Every sector reached before the narrowed right edge is marked as seen this cycle.
        M_dir_count[idx] = 0;
        t = AngleDeg::normalize( t + DIR_STEP );
    }
}

int
WorldModel::dirCount( const AngleDeg & angle ) const
{
    // An index out of range is reported and replaced by sector 0.
    int idx = dir_index( angle.degree() );
    if ( idx < 0 || DIR_CONF_DIVS - 1 < idx )
    {
        std::cerr << "WorldModel::getDirConf. index over flow" << std::endl;
        idx = 0;
    }
    return M_dir_count[idx];
}

// Reads sectors in DIR_STEP steps from direction - width/2 until n * DIR_STEP reaches width; a
// width of at most DIR_STEP reads only the sector of direction. Returns the count of sectors read,
// or 1000 for a width outside (0, 360]. Example: width 30 with DIR_STEP 10 reads 3 sectors. The
// average uses integer division.
int
WorldModel::getDirConf( const AngleDeg & direction,
                        const double & width,
                        int * max_count,
                        int * sum_count,
                        int * ave_count ) const
{
    if ( width <= 0.0 || 360.0 < width )
    {
        std::cerr << M_time << ' ' << M_self.unum() << ":"
                  << " invalid dir range" << std::endl;
        return 1000;
    }

    double a = ( width > DIR_STEP
                     ? AngleDeg::normalize( direction.degree() - width * 0.5 )
                     : direction.degree() );

    int max_c = 0;
    int sum_c = 0;
    int n = 0;
    do
    {
        int idx = dir_index( a );
        if ( idx < 0 || DIR_CONF_DIVS - 1 < idx )
        {
            std::cerr << "WorldModel::getDirConf. index over flow" << std::endl;
            idx = 0;
        }
        max_c = std::max( max_c, M_dir_count[idx] );
        sum_c += M_dir_count[idx];
        ++n;
        a = AngleDeg::normalize( a + DIR_STEP );
    } while ( DIR_STEP * n < width );

    if ( max_count ) *max_count = max_c;
    if ( sum_count ) *sum_count = sum_c;
    if ( ave_count ) *ave_count = sum_c / n;
    return n;
}

int
WorldModel::pointSeenCyclesAgo( const Vector2D & point,
                                const double & angle_margin ) const
{
    const double vis_dist = ServerParam::instance().visibleDistance() - 0.1;
    int k = 0;
    // Walks the view history from the newest area (k = 0) and returns the index of the first area
    // that covered the point, or 1000 when none did. Empty areas are skipped but still count as a
    // cycle.
    for ( const ViewArea & v : M_view_area_cont )
    {
        if ( v.width_ > 0.0 && v.origin_.isValid() )
        {
            const Vector2D rel = point - v.origin_;
            if ( rel.length() < vis_dist
                 || std::fabs( ( rel.angle() - v.angle_ ).degree() ) < v.width_ * 0.5 - angle_margin )
            {
                return k;
            }
        }
        ++k;
    }
    return 1000;
}

}  // namespace dova
