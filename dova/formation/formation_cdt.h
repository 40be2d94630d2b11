// FormationCDT: the Delaunay formation whose triangulation keeps the constraints as edges
#ifndef DOVA_FORMATION_FORMATION_CDT_H
#define DOVA_FORMATION_FORMATION_CDT_H

#include <dova/formation/formation_delaunay.h>
#include <dova/geom/constrained_triangulation.h>

#include <string>
#include <vector>

namespace dova {

/*!
  \brief the Delaunay formation whose triangulation keeps the sample
  set's constraints as edges, so that marked sample pairs are always
  interpolated along their joining edge.
*/
class FormationCDT
    : public FormationDelaunay {
public:
    static const std::string NAME;

private:
    ConstrainedTriangulation M_triangulation;

public:
    FormationCDT();
    ~FormationCDT() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationCDT() );
    }

    const ConstrainedTriangulation & triangulation() const { return M_triangulation; }

    std::string typeName() const override { return NAME; }
    void train() override;

protected:
    bool readBody( std::istream & is ) override;

    std::ostream & writeBody( std::ostream & os ) const override;

private:
    Corners corners( const Vector2D & focus_point ) const override;
    bool nearestSample( const Vector2D & focus_point,
                        std::size_t * index ) const override;

    void printConstraints( std::ostream & os ) const;
};

}  // namespace dova

#endif
