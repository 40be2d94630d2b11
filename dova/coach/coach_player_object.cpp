// CoachPlayerObject: one player as the coach and the trainer see it in a full-field view
#include <dova/coach/coach_player_object.h>

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <ostream>

namespace dova {

// A fresh object has side 0, number -1, type -1, an invalid position and zero velocity; recovery
// is read from ServerParam's instance when the object is built.
CoachPlayerObject::CoachPlayerObject()
    : M_side( 0 ),
      M_unum( -1 ),
      M_goalie( false ),
      M_type( -1 ),
      M_player_type( nullptr ),
      M_pos( Vector2D::INVALID ),
      M_vel( 0.0, 0.0 ),
      M_body( 0.0 ),
      M_face( 0.0 ),
      M_recovery( ServerParam::instance().recoverInit() ),
      M_pointto_count( 0 ),
      M_pointto_dir( 0.0 ),
      M_kicked( false ),
      M_tackle_count( 0 ),
      M_foul_count( 0 ),
      M_card( NO_CARD )
{
}

void
CoachPlayerObject::setPlayerType( const int id )
{
    M_type = id;
    M_player_type = PlayerTypeSet::instance().get( id );
}

void
CoachPlayerObject::update( const CoachPlayerObject & seen )
{
    M_side = seen.M_side;
    M_unum = seen.M_unum;
    M_goalie = seen.M_goalie;
    M_pos = seen.M_pos;
    M_vel = seen.M_vel;
    M_body = seen.M_body;
    M_face = seen.M_face;

    // The count grows across merges: three consecutive sightings with the arm out give 1, 2, 3,
    // and one sighting without resets it to 0 while the last direction is kept.
    if ( seen.M_pointto_count > 0 )
    {
        M_pointto_count += 1;
        M_pointto_dir = seen.M_pointto_dir;
    }
    else
    {
        M_pointto_count = 0;
    }

    M_kicked = seen.M_kicked;
    // Tackle and foul counts follow the same rule: one more per consecutive sighting that carries
    // the flag, 0 as soon as one does not.
    M_tackle_count = ( seen.M_tackle_count > 0 ? M_tackle_count + 1 : 0 );
    M_foul_count = ( seen.M_foul_count > 0 ? M_foul_count + 1 : 0 );
}

std::ostream &
CoachPlayerObject::print( std::ostream & os ) const
{
    // Any side other than 1, including 0, prints as r; the foul count and the card are not
    // printed.
    os << "Player (" << ( M_side == 1 ? "l " : "r " ) << M_unum << ( M_goalie ? " g) " : ") " );
    os << '(' << M_pos.x << ", " << M_pos.y << ") (" << M_vel.x << ", " << M_vel.y << ") " << M_body << ' '
       << M_face;
    if ( M_pointto_count > 0 )
    {
        os << " arm:cycle=" << M_pointto_count << "dir=" << M_pointto_dir;
    }
    if ( M_kicked )
    {
        os << " kicked";
    }
    if ( M_tackle_count > 0 )
    {
        os << " tackle=" << M_tackle_count;
    }
    return os;
}

}  // namespace dova
