// FormationKNN: positions averaged from the k samples nearest to the ball
#ifndef DOVA_FORMATION_FORMATION_KNN_H
#define DOVA_FORMATION_FORMATION_KNN_H

#include <dova/formation/formation.h>

#include <cstddef>
#include <string>
#include <vector>

namespace dova {

/*!
  \brief positions averaged from the k samples whose balls are nearest to
  the focus, weighted by the inverse squared ball distance.

  There is no trained state: every call works from the current samples,
  which are part of the body.
*/
class FormationKNN
    : public Formation {
public:
    static const std::string NAME;

private:
    std::size_t M_k;
    std::string M_role_name[11];

public:
    FormationKNN();
    ~FormationKNN() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationKNN() );
    }

    std::size_t k() const { return M_k; }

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
    void train() override {}

protected:
    bool readBody( std::istream & is ) override;
    bool readSampleSet( std::istream & ) override { return true; }

    std::ostream & writeBody( std::ostream & os ) const override;
    std::ostream & writeSampleSet( std::ostream & os ) const override { return os; }

private:
    /*!
      \brief fills out with the positions of players first to last.
      \param nearest scratch storage, emptied and refilled
    */
    void weightedPositions( const Vector2D & focus_point,
                            const int first,
                            const int last,
                            std::vector< const formation::SampleData * > & nearest,
                            std::vector< Vector2D > & out ) const;
};

}  // namespace dova

#endif
