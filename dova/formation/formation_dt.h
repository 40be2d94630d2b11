// FormationDT: positions interpolated inside the Delaunay triangles of the sample balls
#ifndef DOVA_FORMATION_FORMATION_DT_H
#define DOVA_FORMATION_FORMATION_DT_H

#include <dova/formation/formation_delaunay.h>
#include <dova/geom/delaunay_triangulation.h>

#include <string>
#include <vector>

namespace dova {

/*!
  \brief positions interpolated linearly inside the Delaunay triangles
  of the sample balls; outside them, the nearest sample's positions.
*/
class FormationDT
    : public FormationDelaunay {
public:
    static const std::string NAME;

private:
    DelaunayTriangulation M_triangulation;

public:
    FormationDT();
    ~FormationDT() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationDT() );
    }

    const DelaunayTriangulation & triangulation() const { return M_triangulation; }

    std::string typeName() const override { return NAME; }
    void train() override;

    std::ostream & writeV1( std::ostream & os ) const;

protected:
    bool readBody( std::istream & is ) override;

    std::ostream & writeBody( std::ostream & os ) const override;

private:
    Corners corners( const Vector2D & focus_point ) const override;
    bool nearestSample( const Vector2D & focus_point,
                        std::size_t * index ) const override;

    bool readV1( std::istream & is );
    bool readRoles( std::istream & is );
    bool readSamples( std::istream & is );
    bool readV2( std::istream & is );

    std::ostream & writeV2( std::ostream & os ) const;
};

}  // namespace dova

#endif
