// FormationBPN: a back-propagation network per player from the ball to its position
#ifndef DOVA_FORMATION_FORMATION_BPN_H
#define DOVA_FORMATION_FORMATION_BPN_H

#include <dova/ann/bpn.h>
#include <dova/formation/formation_network.h>
#include <dova/formation/net_param.h>

#include <map>
#include <memory>
#include <string>

namespace dova {

/*!
  \brief every side and center player has a back-propagation network from
  the ball position to its own position.

  A mirror player uses the network of the player it mirrors with the ball
  and the answer reflected; a center player's network covers the half with
  y <= 0 and the other half is its reflection.
*/
class FormationBPN
    : public FormationNetwork {
public:
    static const std::string NAME;

    //! one player's network and role name
    class Param
        : public formation::NetParam< BackPropNet > {
    public:
        /*!
          \brief the network's position for the ball.
          \param kind 1 for a mirror player, 0 for a center player, -1 for a side player
        */
        Vector2D position( const Vector2D & ball,
                           const int kind );

        //! draws every weight anew
        void randomize();
    };

    typedef std::shared_ptr< Param > ParamPtr;

private:
    std::map< int, ParamPtr > M_param_map;

public:
    FormationBPN();
    ~FormationBPN() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationBPN() );
    }

    //! pitch coordinates to network values in [0, 1] and back
    static double normalizeX( const double x );
    static double normalizeY( const double y );
    static double unnormalizeX( const double x );
    static double unnormalizeY( const double y );

    //! the network serving the player: its own, or that of the player it mirrors
    ParamPtr findParam( const int unum ) const;

    //! the player's own network; empty for a mirror player
    ParamPtr findOwnParam( const int unum ) const;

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
    void train() override;

protected:
    //! a mirror player has no entry
    bool readEntry( const int unum,
                    const int symmetry,
                    std::istream & is ) override;
    void writeEntry( const int unum,
                     std::ostream & os ) const override;
};

}  // namespace dova

#endif
