// Strategy: the team's formations, home positions and roles
#ifndef STRATEGY_H
#define STRATEGY_H

#include "soccer_role.h"

#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/stamina_model.h>
#include <dova/formation/formation.h>
#include <dova/geom/vector_2d.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dova {
class CmdLineParser;
class WorldModel;
}  // namespace dova

/*!
  \brief the team's strategy: the formation of every game situation, the
  home positions of the eleven players and the roles they play.

  Home positions and side types are kept per role number; a player asks
  with its uniform number, which the role numbers map (identity unless
  exchanged).
*/
class Strategy {
public:
    enum Situation {
        Normal = 0,
        Offense = 1,
        Defense = 2,
        OurSetPlay = 3,
        OppSetPlay = 4,
        PenaltyKick = 5,
    };

    /*!
      \brief what the strategy reads of the world model in one cycle.
    */
    struct WorldState {
        dova::GameTime time;
        dova::GameMode game_mode;
        int our_side;
        std::string our_team_name;

        int self_unum;
        dova::Vector2D self_pos;
        dova::StaminaModel self_stamina;
        double self_stamina_inc_max;
        double self_extra_stamina;

        dova::Vector2D ball_pos;
        dova::Vector2D ball_vel;

        int self_reach_cycle;
        int teammate_reach_cycle;
        int opponent_reach_cycle;

        double offside_line_x;
        double our_defense_line_x;
        bool exist_kickable_teammate;

        //! a neutral state: play-on, ball at the centre, nobody reaching it
        WorldState();

        explicit WorldState( const dova::WorldModel & world );

        //! the ball after n cycles without a kick
        dova::Vector2D ballPredictPos( const int n ) const;
    };

    typedef std::map< std::string, SoccerRole::Creator > RoleFactory;
    typedef std::map< std::string, dova::Formation::Creator > FormationFactory;

    //! the formation files in reading order
    static const int FORMATION_COUNT = 17;

private:
    RoleFactory M_role_factory;
    FormationFactory M_formation_factory;

    dova::Formation::Ptr M_formations[FORMATION_COUNT];
    bool M_formations_read;

    int M_goalie_unum;
    Situation M_current_situation;

    std::vector< int > M_role_number;
    std::vector< int > M_position_types;
    std::vector< dova::Vector2D > M_positions;
    std::vector< dova::Vector2D > M_current_ball_positions;

    dova::GameTime M_update_time;
    dova::GameTime M_home_position_time;

    //! get_normal_dash_power saves stamina from below half until above 70 %
    static bool S_recover_mode;

public:
    //! the player uses the one instance; tests build their own
    Strategy();
    ~Strategy();

    Strategy( const Strategy & ) = delete;
    Strategy & operator=( const Strategy & ) = delete;

    static Strategy & instance();

    //! the names of the formation files in reading order
    static const char * formationFileName( const int index );

    bool addOptions( dova::CmdLineParser & cmd_parser );

    bool readFormations( const std::string & config_dir );
    bool formationsRead() const { return M_formations_read; }

    //! back to a strategy that has read and seen nothing, with the
    //! recovering flag of get_normal_dash_power off (a process that starts over)
    void clear();

    dova::Formation::Ptr loadFormationFile( const std::string & path );
    dova::Formation::Ptr makeFormation( const std::string & type_name ) const;

    const RoleFactory & roleFactory() const { return M_role_factory; }

    int goalieUnum() const { return M_goalie_unum; }
    Situation situation() const { return M_current_situation; }

    void classifySituation( const dova::WorldModel & world );
    void classifySituation( const WorldState & state );

    dova::Formation::Ptr selectFormation( const dova::WorldModel & world ) const;
    dova::Formation::Ptr selectFormation( const WorldState & state ) const;

    void updateForCycle( const dova::WorldModel & world );
    void updateForCycle( const WorldState & state );

    void updateHomePositions( const dova::WorldModel & world );
    void updateHomePositions( const WorldState & state );

    void exchangeRole( const int unum0,
                       const int unum1 );

    bool isBackRole( const int unum ) const;

    dova::Vector2D homePosition( const int unum ) const;
    int sideType( const int unum ) const;
    dova::Vector2D positionAtCurrentBall( const int unum ) const;

    SoccerRole::Ptr makeRole( const int unum,
                              const dova::WorldModel & world );
    SoccerRole::Ptr makeRole( const int unum,
                              const WorldState & state );

    static double get_normal_dash_power( const dova::WorldModel & world );
    static double get_normal_dash_power( const WorldState & state );

    static int ballArea( const dova::Vector2D & pos );
    static int ballAreaAtReach( const dova::WorldModel & world );
    static int ballAreaAtReach( const WorldState & state );

private:
    //! this instance's formations, positions and times as built
    void resetMembers();

    static int reachStep( const WorldState & state );
};

#endif
