// PredictPlayerObject: a copy of one of our players that a predicted state can move
#include "predict_player_object.h"

PredictPlayerObject::PredictPlayerObject()
    : dova::AbstractPlayerObject(),
      M_valid( false ),
      M_is_self( false ),
      M_is_ghost( false ),
      M_ghost_count( 0 )
{
}

// Self, ghost and ghost count are stored in this object's own fields because the overrides in the
// header answer from them. The other copied fields are the base class's protected members, filled
// one by one so a predicted state can later move the copy with setPosition without touching the
// world model's player.
PredictPlayerObject::PredictPlayerObject( const dova::AbstractPlayerObject & p )
    : dova::AbstractPlayerObject(),
      M_valid( true ),
      M_is_self( p.isSelf() ),
      M_is_ghost( p.isGhost() ),
      M_ghost_count( p.ghostCount() )
{
    M_side = p.side();
    M_unum = p.unum();
    M_unum_count = p.unumCount();
    M_goalie = p.goalie();

    M_player_type_id = p.playerTypeId();
    M_player_type = p.playerTypePtr();

    M_pos = p.pos();
    M_pos_count = p.posCount();
    M_seen_pos = p.seenPos();
    M_seen_pos_count = p.seenPosCount();
    M_heard_pos = p.heardPos();
    M_heard_pos_count = p.heardPosCount();

    M_vel = p.vel();
    M_vel_count = p.velCount();
    M_seen_vel = p.seenVel();
    M_seen_vel_count = p.seenVelCount();

    M_body = p.body();
    M_body_count = p.bodyCount();
    M_face = p.face();
    M_face_count = p.faceCount();

    // Distance from the ball is copied as it was in the world model. A state that moves this
    // object afterwards must call setDistFromBall itself if it needs a fresh value.
    M_dist_from_ball = p.distFromBall();
}
