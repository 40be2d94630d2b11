// LocalizationDefault: self-localization by a geometric point set
#ifndef DOVA_PLAYER_LOCALIZATION_DEFAULT_H
#define DOVA_PLAYER_LOCALIZATION_DEFAULT_H

#include <dova/player/localization.h>
#include <dova/player/object_table.h>

#include <memory>
#include <random>
#include <vector>

namespace dova {

/*!
  \brief self-localization by a geometric point set.

  Candidate points are laid out on the ring sector around the nearest seen
  landmark in which the player can stand; every further landmark removes
  the incompatible ones, the survivors are topped up by jitter, and the
  estimate is their mean with half their bounding box as the error.
*/
class LocalizationDefault
    : public Localization {
public:
    class Impl;

protected:
    std::unique_ptr< Impl > M_impl;

    //! a localization whose machinery extends the point set's
    explicit LocalizationDefault( std::unique_ptr< Impl > impl );

public:
    LocalizationDefault();
    ~LocalizationDefault() override;

    LocalizationDefault( const LocalizationDefault & ) = delete;
    LocalizationDefault & operator=( const LocalizationDefault & ) = delete;

    bool updateBySenseBody( const SenseBodySensor & sense ) override;

    bool estimateSelfFace( const VisualSensor & see,
                           double * self_face,
                           double * self_face_err ) override;

    bool localizeSelf( const VisualSensor & see,
                       const double & self_face,
                       const double & self_face_err,
                       Vector2D * self_pos,
                       Vector2D * self_pos_err ) override;

    bool localizeBallRelative( const VisualSensor & see,
                               const double & self_face,
                               const double & self_face_err,
                               Vector2D * rpos,
                               Vector2D * rpos_err,
                               Vector2D * rvel,
                               Vector2D * rvel_err ) const override;

    bool localizePlayer( const VisualSensor::SeenPlayer & from,
                         const double & self_face,
                         const double & self_face_err,
                         const Vector2D & self_pos,
                         const Vector2D & self_vel,
                         LocalizedPlayer * to ) const override;
};

/*!
  \brief the point-set machinery of the self-localization, shared with the
  particle filter, which adds a detailed trace and its own report path.
*/
class LocalizationDefault::Impl {
public:
    typedef VisualSensor::MarkerCont MarkerCont;
    typedef VisualSensor::SeenMarker SeenMarker;

    static constexpr int MAX_POINTS = 1024;

protected:
    ObjectTable M_object_table;
    std::vector< Vector2D > M_points;

    //! the source path that reports carry
    const char * const M_path;
    //! the particle filter traces every step
    const bool M_trace;
    //! resampling draws; process-wide
    std::mt19937 & M_random;

public:
    Impl();
    virtual ~Impl() = default;

    Impl( const Impl & ) = delete;
    Impl & operator=( const Impl & ) = delete;

    const ObjectTable & objectTable() const { return M_object_table; }
    const std::vector< Vector2D > & points() const { return M_points; }

    bool estimateSelfFace( const VisualSensor & see,
                           double * self_face,
                           double * self_face_err ) const;

    bool localizeSelf( const VisualSensor & see,
                       const double & self_face,
                       const double & self_face_err,
                       Vector2D * self_pos,
                       Vector2D * self_pos_err );

    bool localizeBallRelative( const VisualSensor & see,
                               const double & self_face,
                               const double & self_face_err,
                               Vector2D * rpos,
                               Vector2D * rpos_err,
                               Vector2D * rvel,
                               Vector2D * rvel_err ) const;

    bool localizePlayer( const VisualSensor::SeenPlayer & from,
                         const double & self_face,
                         const double & self_face_err,
                         const Vector2D & self_pos,
                         const Vector2D & self_vel,
                         LocalizedPlayer * to ) const;

    //! lays the candidate points out around the marker
    void generatePoints( const SeenMarker & marker,
                         const int id,
                         const double & self_face,
                         const double & self_face_err );

    //! removes the points the marker rules out; count numbers the marker
    //! within the current run, from 1 (for the trace's colours)
    void updatePointsBy( const SeenMarker & marker,
                         const int id,
                         const double & self_face,
                         const double & self_face_err,
                         const int count );

    //! tops the points up to 50, or regenerates them from the marker
    void resamplePoints( const SeenMarker & marker,
                         const int id,
                         const double & self_face,
                         const double & self_face_err );

    void updatePointsByMarkers( const MarkerCont & markers,
                                const double & self_face,
                                const double & self_face_err );

    void updatePointsByBehindMarker( const MarkerCont & markers,
                                     const MarkerCont & behind_markers,
                                     const Vector2D & self_pos,
                                     const double & self_face,
                                     const double & self_face_err,
                                     const GameTime & current );

    //! 55 (unknown) when no landmark lies within 3 m
    int getClosesetMarker( const VisualSensor::ObjectType type,
                           const Vector2D & pos ) const;

    void averagePoints( Vector2D * ave_pos,
                        Vector2D * ave_err ) const;

    //! -360 when no line gives a face
    double getFaceDirFromLines( const VisualSensor::LineCont & lines ) const;

    //! -360 when two markers do not give a face
    double getFaceDirByMarkers( const MarkerCont & markers ) const;

    //! the face from two lines, or half a turn from it when the markers
    //! disagree with it
    double faceAgreeingWithMarkers( const double line_face,
                                    const MarkerCont & markers ) const;

protected:
    Impl( const char * path,
          const bool trace,
          std::mt19937 & random );

    bool tracing() const;
};

}  // namespace dova

#endif
