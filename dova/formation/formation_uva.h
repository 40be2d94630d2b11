// FormationUvA: positions by role parameters, home plus the ball scaled by the attraction
#ifndef DOVA_FORMATION_FORMATION_UVA_H
#define DOVA_FORMATION_FORMATION_UVA_H

#include <dova/formation/formation.h>

#include <map>
#include <string>

namespace dova {

/*!
  \brief positions by role parameters: a player's home position plus the
  ball position scaled by its role's attraction, kept behind the ball if
  the role says so and within the role's x range.
*/
class FormationUvA
    : public Formation {
public:
    static const std::string NAME;

    //! how a role follows the ball
    struct RoleParam {
        std::string name;
        double attr_x;
        double attr_y;
        bool behind_ball;
        double min_x;
        double max_x;

        RoleParam()
            : name( "null" ),
              attr_x( 0.0 ),
              attr_y( 0.0 ),
              behind_ball( false ),
              min_x( 0.0 ),
              max_x( 0.0 )
        {}

        RoleParam( const std::string & n,
                   const double ax,
                   const double ay,
                   const bool behind,
                   const double minx,
                   const double maxx )
            : name( n ),
              attr_x( ax ),
              attr_y( ay ),
              behind_ball( behind ),
              min_x( minx ),
              max_x( maxx )
        {}
    };

    typedef std::map< std::string, RoleParam > RoleParamMap;

private:
    std::string M_role_name[11];
    Vector2D M_home[11];
    RoleParamMap M_role_param;

    //! positions lie within |y| <= 52.5 times this
    const double M_y_range_factor;

public:
    FormationUvA();
    ~FormationUvA() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationUvA() );
    }

    const RoleParamMap & roleParams() const { return M_role_param; }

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

private:
    bool readPlayers( std::istream & is );
    bool readRoleParams( std::istream & is );
};

}  // namespace dova

#endif
