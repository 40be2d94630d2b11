// FormationCDT: the Delaunay formation whose triangulation keeps the constraints as edges
#ifndef DOVA_FORMATION_FORMATION_CDT_H
#define DOVA_FORMATION_FORMATION_CDT_H

#include <dova/formation/formation.h>
#include <dova/formation/triangle_weights.h>
#include <dova/geom/constrained_triangulation.h>

#include <string>
#include <vector>

namespace dova {

/*!
  \brief the Delaunay formation whose triangulation keeps the sample
  set's constraints as edges, so that marked sample pairs are always
  interpolated along their joining edge.

  The samples are part of the body, so the base's samples section is
  neither read nor written.
*/
class FormationCDT
    : public Formation {
public:
    static const std::string NAME;

private:
    std::string M_role_name[11];

    //! element k is the sample whose ball is point k
    std::vector< formation::SampleData > M_sample_vector;

    ConstrainedTriangulation M_triangulation;

public:
    FormationCDT();
    ~FormationCDT() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationCDT() );
    }

    const std::vector< formation::SampleData > & sampleVector() const { return M_sample_vector; }
    const ConstrainedTriangulation & triangulation() const { return M_triangulation; }

    void makeDefaultRoles() override;
    std::string typeName() const override { return NAME; }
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
    void train() override;

protected:
    bool readBody( std::istream & is ) override;
    bool readSampleSet( std::istream & ) override { return true; }

    std::ostream & writeBody( std::ostream & os ) const override;
    std::ostream & writeSampleSet( std::ostream & os ) const override { return os; }

private:
    //! how the focus splits its triangle, found once for all players
    struct Weights {
        const ConstrainedTriangulation::Triangle * tri;
        formation::TriangleWeights split;
    };

    Weights weights( const Vector2D & focus_point ) const;

    Vector2D interpolate( const int unum,
                          const Vector2D & focus_point,
                          const Weights & w ) const;


    std::ostream & writeSamples( std::ostream & os ) const;
    void printConstraints( std::ostream & os ) const;
};

}  // namespace dova

#endif
