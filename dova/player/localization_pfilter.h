// LocalizationPFilter: the default localization's estimates with a particle set and a trace
#ifndef DOVA_PLAYER_LOCALIZATION_PFILTER_H
#define DOVA_PLAYER_LOCALIZATION_PFILTER_H

#include <dova/common/game_time.h>
#include <dova/player/localization_default.h>

#include <memory>
#include <vector>

namespace dova {

/*!
  \brief the same estimates as LocalizationDefault, by the same point set
  with a detailed trace of every step, plus a particle set that can be
  generated from a seen marker, filtered by further markers, shifted by
  the player's own motion, thickened and averaged.
*/
class LocalizationPFilter
    : public LocalizationDefault {
public:
    class Impl;

    LocalizationPFilter();
    ~LocalizationPFilter() override;

    LocalizationPFilter( const LocalizationPFilter & ) = delete;
    LocalizationPFilter & operator=( const LocalizationPFilter & ) = delete;

    //! the particle operations live here
    Impl & impl();
    const Impl & impl() const;
};

class LocalizationPFilter::Impl
    : public LocalizationDefault::Impl {
private:
    GameTime M_particle_time;
    std::vector< Vector2D > M_particles;

public:
    Impl();

    const GameTime & particleTime() const { return M_particle_time; }
    const std::vector< Vector2D > & particles() const { return M_particles; }

    void generateParticles( const SeenMarker & marker,
                            const int id,
                            const double & self_face,
                            const double & self_face_err,
                            const GameTime & current );

    void filterParticles( const SeenMarker & marker,
                          const int id,
                          const double & self_face,
                          const double & self_face_err,
                          const GameTime & current );

    //! skips the nearest marker when the particles of this time came from it
    void filterParticlesByMarkers( const MarkerCont & markers,
                                   const double & self_face,
                                   const double & self_face_err,
                                   const GameTime & current );

    void filterParticlesByBehindMarker( const MarkerCont & behind_markers,
                                        const Vector2D & self_pos,
                                        const double & self_face,
                                        const double & self_face_err,
                                        const GameTime & current );

    //! a second shift within one time replaces the first; an invalid move
    //! empties the set
    void shiftParticles( const Vector2D & self_move,
                         const GameTime & current );

    //! thickens fewer than 100 particles by midpoints
    void addMidpointParticles();

    void averageParticles( Vector2D * ave_pos,
                           Vector2D * ave_err ) const;
};

}  // namespace dova

#endif
