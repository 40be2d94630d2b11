// PlayerEvaluator: the base of the scores that sort players, and the common scores
#ifndef DOVA_PLAYER_PLAYER_EVALUATOR_H
#define DOVA_PLAYER_PLAYER_EVALUATOR_H

#include <dova/player/abstract_player_object.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <cmath>
#include <vector>

namespace dova {

//! gives one player a number
class PlayerEvaluator {
public:
    virtual ~PlayerEvaluator() = default;

    virtual double operator()( const AbstractPlayerObject & p ) const = 0;
};

class XPosPlayerEvaluator
    : public PlayerEvaluator {
public:
    double operator()( const AbstractPlayerObject & p ) const override
    {
        return p.pos().x;
    }
};

class AbsYDiffPlayerEvaluator
    : public PlayerEvaluator {
private:
    const Vector2D M_point;

public:
    explicit AbsYDiffPlayerEvaluator( const Vector2D & point )
        : M_point( point )
    {}

    double operator()( const AbstractPlayerObject & p ) const override
    {
        return std::fabs( p.pos().y - M_point.y );
    }
};

class AbsAngleDiffPlayerEvaluator
    : public PlayerEvaluator {
private:
    const Vector2D M_origin;
    const double M_dir;

public:
    AbsAngleDiffPlayerEvaluator( const Vector2D & origin,
                                 const double dir )
        : M_origin( origin ),
          M_dir( dir )
    {}

    double operator()( const AbstractPlayerObject & p ) const override
    {
        const double a = ( p.pos() - M_origin ).angle().degree();
        return std::fabs( AngleDeg::normalize( a - M_dir ) );
    }
};

class DistFromPosPlayerEvaluator
    : public PlayerEvaluator {
private:
    const Vector2D M_point;

public:
    explicit DistFromPosPlayerEvaluator( const Vector2D & point )
        : M_point( point )
    {}

    double operator()( const AbstractPlayerObject & p ) const override
    {
        return p.pos().dist( M_point );
    }
};

/*!
  \brief the smallest value of the evaluator over the players; the largest
  double for none. The evaluator is deleted.
*/
double player_min_value( const std::vector< const AbstractPlayerObject * > & players,
                         const PlayerEvaluator * evaluator );

/*!
  \brief the largest value; the lowest double for none. The evaluator is
  deleted.
*/
double player_max_value( const std::vector< const AbstractPlayerObject * > & players,
                         const PlayerEvaluator * evaluator );

}  // namespace dova

#endif
