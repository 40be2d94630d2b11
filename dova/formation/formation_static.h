// FormationStatic: one fixed position per player, whatever the ball does
#ifndef DOVA_FORMATION_FORMATION_STATIC_H
#define DOVA_FORMATION_FORMATION_STATIC_H

#include <dova/formation/formation.h>

#include <string>

namespace dova {

/*!
  \brief one fixed position per player, whatever the ball does.

  Body: eleven lines "unum role_name x y" for players 1 to 11.
*/
class FormationStatic
    : public Formation {
public:
    static const std::string NAME;

private:
    std::string M_role_name[11];
    Vector2D M_pos[11];

public:
    FormationStatic();
    ~FormationStatic() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationStatic() );
    }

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
    std::ostream & writeBody( std::ostream & os ) const override;
};

}  // namespace dova

#endif
