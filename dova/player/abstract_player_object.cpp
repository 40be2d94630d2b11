// AbstractPlayerObject: what is known of one player, with the age of each piece
#include <dova/player/abstract_player_object.h>

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>

#include <cmath>

namespace dova {

// Every age starts at 1000 (unknown), every position invalid and both distances at 1000, so
// nothing reads as fresh or near until an update sets it.
AbstractPlayerObject::AbstractPlayerObject()
    : M_side( 0 ),
      M_unum( -1 ),
      M_unum_count( 1000 ),
      M_goalie( false ),
      M_player_type_id( -1 ),
      M_player_type( nullptr ),
      M_card( NO_CARD ),
      M_pos( Vector2D::INVALID ),
      M_pos_count( 1000 ),
      M_seen_pos( Vector2D::INVALID ),
      M_seen_pos_count( 1000 ),
      M_heard_pos( Vector2D::INVALID ),
      M_heard_pos_count( 1000 ),
      M_vel( 0.0, 0.0 ),
      M_vel_count( 1000 ),
      M_seen_vel( 0.0, 0.0 ),
      M_seen_vel_count( 1000 ),
      M_body( 0.0 ),
      M_body_count( 1000 ),
      M_face( 0.0 ),
      M_face_count( 1000 ),
      M_kicked( false ),
      M_dist_from_ball( 1000.0 ),
      M_angle_from_ball( 0.0 ),
      M_dist_from_self( 1000.0 )
{
}

void
AbstractPlayerObject::setPlayerType( const int id )
{
    M_player_type_id = id;
    // The pointer is whatever the type set returns for the id and may be null; kickRate,
    // isKickable, predictPos and stopPos each check for that.
    M_player_type = PlayerTypeSet::instance().get( id );
}

void
AbstractPlayerObject::mirrorFrame()
{
    // Only valid vectors are negated, so an invalid position keeps its invalid marker.
    const auto mirror = []( Vector2D & v )
    {
        if ( v.isValid() ) v = -v;
    };
    mirror( M_pos );
    mirror( M_seen_pos );
    mirror( M_heard_pos );
    mirror( M_vel );
    mirror( M_seen_vel );
    // The angles are turned by 180 degrees to match the negated vectors.
    M_body += 180.0;
    M_face += 180.0;
    M_angle_from_ball += 180.0;
}

double
AbstractPlayerObject::kickRate() const
{
    // An unknown type falls back to the set's entry for id -1; if that is null too, the rate is 0.
    const PlayerType * type = ( M_player_type
                                    ? M_player_type
                                    : PlayerTypeSet::instance().get( -1 ) );
    if ( ! type )
    {
        return 0.0;
    }
    // Adding 180 turns the ball-to-player direction into player-to-ball, and subtracting the body
    // gives it relative to the body: a player due north of the ball (90) with body 0 gets dir -90.
    const double dir = AngleDeg::normalize( AngleDeg::normalize( M_angle_from_ball.degree() + 180.0 )
                                            - M_body.degree() );
    return type->kickRate( M_dist_from_ball, dir );
}

bool
AbstractPlayerObject::isKickable( const double & buffer ) const
{
    if ( ! M_player_type )
    {
        // With no type, the default area is used and the buffer is ignored.
        return M_dist_from_ball < ServerParam::instance().defaultKickableArea();
    }
    return M_dist_from_ball < M_player_type->kickableArea() - buffer;
}

Vector2D
AbstractPlayerObject::predictPos( const int n ) const
{
    if ( ! M_player_type )
    {
        return Vector2D::INVALID;
    }
    return inertia_point_after( M_pos, M_vel, n, M_player_type->playerDecay() );
}

Vector2D
AbstractPlayerObject::stopPos() const
{
    if ( ! M_player_type )
    {
        return Vector2D::INVALID;
    }
    return inertia_final_point( M_pos, M_vel, M_player_type->playerDecay() );
}

}  // namespace dova
