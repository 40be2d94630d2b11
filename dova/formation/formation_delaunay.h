// FormationDelaunay: the frame of the formations that interpolate inside the triangles of the sample balls
#ifndef DOVA_FORMATION_FORMATION_DELAUNAY_H
#define DOVA_FORMATION_FORMATION_DELAUNAY_H

#include <dova/formation/formation.h>
#include <dova/formation/sample_data.h>
#include <dova/formation/triangle_weights.h>

#include <cstddef>
#include <string>
#include <vector>

namespace dova {

/*!
  \brief the frame of FormationDT and FormationCDT: a role name per
  player, the samples in the order of their balls in the triangulation,
  and each position interpolated inside the triangle that holds the
  focus, or taken from the nearest sample outside every triangle. The
  triangulation is the method's own.

  The samples are part of the body, so the base's samples section is
  neither read nor written.
*/
class FormationDelaunay
    : public Formation {
public:
    /*
      Where the position operations report, as "path:line": an invalid
      number, a bad corner sample, no sample at all, a bad nearest sample.
    */
    struct PositionReports {
        const char * path;
        int invalid_unum_line;
        int corner_line;
        int no_vertex_line;
        int nearest_line;
    };

protected:
    std::string M_role_name[11];

    //! element k is the sample whose ball is point k of the triangulation
    std::vector< formation::SampleData > M_sample_vector;

    //! how the focus splits its triangle, found once for all players
    struct Corners {
        bool found;  //!< false outside every triangle
        std::size_t index[3];  //!< the samples at the corners
        formation::TriangleWeights split;
    };

    FormationDelaunay( const RoleReports & role_reports,
                       const PositionReports & position_reports );

public:
    ~FormationDelaunay() override;

    const std::vector< formation::SampleData > & sampleVector() const { return M_sample_vector; }

    void makeDefaultRoles() override;
    void addRole( const int unum,
                  const std::string & role_name,
                  const int side_type ) override;
    void setRoleName( const int unum,
                      const std::string & role_name ) override;
    std::string roleName( const int unum ) const override;
    Vector2D position( const int unum,
                       const Vector2D & focus_point ) const override;
    void positions( const Vector2D & focus_point,
                    std::vector< Vector2D > & out ) const override;

protected:
    bool readSampleSet( std::istream & ) override { return true; }
    std::ostream & writeSampleSet( std::ostream & os ) const override { return os; }

    /*!
      \brief the roles section, the base's samples section and "End". A
      missing end is reported as "path:end_line:" and end_text.
    */
    bool readSections( std::istream & is,
                       const RolesSectionReports & where,
                       const int end_line,
                       const char * end_text );

    std::ostream & writeSamples( std::ostream & os ) const;

private:
    const RoleReports & M_role_reports;
    const PositionReports & M_position_reports;

    //! the triangle of the triangulation that holds the focus
    virtual Corners corners( const Vector2D & focus_point ) const = 0;

    //! the sample whose ball is nearest the focus; false without any
    virtual bool nearestSample( const Vector2D & focus_point,
                                std::size_t * index ) const = 0;

    Vector2D interpolate( const int unum,
                          const Vector2D & focus_point,
                          const Corners & c ) const;
};

}  // namespace dova

#endif
