// -*-c++-*-
#ifndef DOVA_FORMATION_FORMATION_RBF_H
#define DOVA_FORMATION_FORMATION_RBF_H

#include <dova/ann/rbf.h>
#include <dova/formation/formation.h>

#include <map>
#include <memory>
#include <string>

namespace dova {

/*!
  \brief every player has a radial-basis-function network from the ball
  position to its own position, both in metres.

  Training adds one unit per sample, centred at its ball, and fits the
  weights. Symmetry numbers are kept but nothing is reflected.
*/
class FormationRBF
    : public Formation {
public:
    static const std::string NAME;

    //! one player's network and role name
    class Param {
    private:
        std::string M_role_name;
        RadialBasisNet M_net;

    public:
        Param()
            : M_net( 2, 2 )
          { }

        const std::string & roleName() const { return M_role_name; }
        void setRoleName( const std::string & name ) { M_role_name = name; }

        RadialBasisNet & net() { return M_net; }
        const RadialBasisNet & net() const { return M_net; }

        //! the network's answer, limited to the area around the pitch
        Vector2D position( const Vector2D & ball ) const;

        //! the role line and the network line
        std::ostream & write( std::ostream & os ) const;
        bool read( std::istream & is );
    };

    typedef std::shared_ptr< Param > ParamPtr;

private:
    std::map< int, ParamPtr > M_param_map;

public:
    FormationRBF();
    ~FormationRBF() override;

    static Formation::Ptr create()
      {
          return Formation::Ptr( new FormationRBF() );
      }

    //! the player's entry
    ParamPtr findParam( const int unum ) const;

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
    std::ostream & writeBody( std::ostream & os ) const override;
};

}  // namespace dova

#endif
