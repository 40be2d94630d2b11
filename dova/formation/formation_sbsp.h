// FormationSBSP: positions by role boxes and attraction toward the ball
#ifndef DOVA_FORMATION_FORMATION_SBSP_H
#define DOVA_FORMATION_FORMATION_SBSP_H

#include <dova/formation/formation.h>
#include <dova/geom/rect_2d.h>

#include <array>
#include <string>

namespace dova {

/*!
  \brief positions by role boxes: a player's home position moved toward
  the ball by its attraction, confined to its box and, if its role says
  so, kept behind the ball.
*/
class FormationSBSP
    : public Formation {
public:
    static const std::string NAME;

    //! one player's role
    struct Role {
        int number;  //!< -1 until a body is read
        int symmetry;
        std::string name;
        Vector2D pos;  //!< the home position for the ball at the centre
        Vector2D attraction;  //!< metres per metre of ball x and of ball y
        Rect2D range;
        bool behind_ball;

        //! random home and attraction, the whole pitch as the box
        Role();

        Role( const Vector2D & attr,
              const Rect2D & rect,
              const bool behind );

        //! draws the home position and the attraction anew
        void randomize();
    };

private:
    std::string M_title;
    std::array< Role, 11 > M_roles;

public:
    FormationSBSP();
    ~FormationSBSP() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationSBSP() );
    }

    const std::string & title() const { return M_title; }

    //! unum 1 to 11
    const Role & role( const int unum ) const { return M_roles[static_cast< std::size_t >( unum - 1 )]; }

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
