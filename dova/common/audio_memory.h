// What teammates said, by kind, with the game time of the hearing.
#ifndef DOVA_COMMON_AUDIO_MEMORY_H
#define DOVA_COMMON_AUDIO_MEMORY_H

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace dova {

// Keeps, for each kind of heard message, the records of its latest hearing time together with that
// time. The setters are virtual, so a subclass can change how a kind is stored. The getters return
// a list even after it has gone stale, so a reader compares the kind's time with the current one.
class AudioMemory {
public:
    struct Ball {
        // The sender value passed to the setter, stored as given; every record kind starts with
        // one.
        int sender;
        Vector2D pos;
        Vector2D vel;
    };

    struct Pass {
        int sender;
        // Stored as given; not checked against any range.
        int receiver;
        Vector2D receive_pos;
    };

    struct InterceptInfo {
        int sender;
        int unum;  // 1-11 within its side; the list tells the side
        // Already one less than the number heard, and never below 0.
        int cycle;
    };

    struct Goalie {
        int sender;
        Vector2D pos;
        // Body angle as heard, kept as an AngleDeg rather than a plain double.
        AngleDeg body;
    };

    struct Player {
        int sender;
        int unum;  // 1-11 teammates, 12-22 opponents 1-11
        Vector2D pos;
        double body;  // -360 when not said
        double stamina;  // -1 when not said
    };

    struct OffsideLine {
        int sender;
        double x;
    };

    struct DefenseLine {
        int sender;
        double x;
    };

    struct WaitRequest {
        int sender;
    };

    struct PassRequest {
        int sender;
        Vector2D pos;
    };

    struct RunRequest {
        int sender;
        int runner;
        Vector2D pos;
    };

    struct Stamina {
        int sender;
        double rate;
    };

    struct Recovery {
        int sender;
        double rate;
    };

    struct Dribble {
        int sender;
        Vector2D target;
        // Stored as given by setDribbleTarget.
        int queue_count;
    };

    struct FreeMessage {
        int sender;
        std::string message;
    };

    // A player record paired with the time it was heard, as kept in the bounded history.
    typedef std::pair<GameTime, Player> PlayerRecord;

    // Once the history grows past this count, entries are dropped from the front.
    static constexpr std::size_t PLAYER_RECORD_MAX = 30;

private:
    // Time of the latest hearing of any kind; print compares each list's time with it.
    GameTime M_time;

    // Records of one hearing, replaced when a ball message arrives at a new time.
    std::vector<Ball> M_ball;
    // Time those records were heard; (-1, 0) until the first one.
    GameTime M_ball_time;
    std::vector<Pass> M_pass;
    GameTime M_pass_time;
    std::vector<InterceptInfo> M_our_intercept;
    GameTime M_our_intercept_time;
    std::vector<InterceptInfo> M_opp_intercept;
    GameTime M_opp_intercept_time;
    std::vector<Goalie> M_goalie;
    GameTime M_goalie_time;
    // Filled by both player setters; opponents appear here with unums 12 to 22.
    std::vector<Player> M_player;
    GameTime M_player_time;
    std::vector<OffsideLine> M_offside_line;
    GameTime M_offside_line_time;
    std::vector<DefenseLine> M_defense_line;
    GameTime M_defense_line_time;
    std::vector<WaitRequest> M_wait_request;
    GameTime M_wait_request_time;
    std::vector<PassRequest> M_pass_request;
    GameTime M_pass_request_time;
    std::vector<RunRequest> M_run_request;
    GameTime M_run_request_time;
    std::vector<Stamina> M_stamina;
    GameTime M_stamina_time;
    std::vector<Recovery> M_recovery;
    GameTime M_recovery_time;
    std::vector<Dribble> M_dribble;
    GameTime M_dribble_time;
    std::vector<FreeMessage> M_free_message;
    GameTime M_free_message_time;

    // Player history across hearings, oldest at the front, never longer than PLAYER_RECORD_MAX.
    std::deque<PlayerRecord> M_player_record;

public:
    AudioMemory();
    // Virtual, so deleting a subclass object through an AudioMemory pointer runs the subclass
    // destructor.
    virtual ~AudioMemory() = default;

    AudioMemory( const AudioMemory & ) = delete;
    AudioMemory & operator=( const AudioMemory & ) = delete;

    virtual void setBall( int sender, const Vector2D & pos, const Vector2D & vel, const GameTime & current );
    virtual void setPass( int sender, int receiver, const Vector2D & receive_pos, const GameTime & current );
    // A unum above 11 routes the record to the opponent list, shifted down by 11.
    virtual void setIntercept( int sender, int unum, int cycle, const GameTime & current );
    virtual void setOpponentGoalie( int sender, const Vector2D & pos, const AngleDeg & body,
                                    const GameTime & current );
    // Both player setters write the same list and the same history.
    virtual void setPlayer( int sender, int unum, const Vector2D & pos, const GameTime & current );
    virtual void setPlayerWithBody( int sender, int unum, const Vector2D & pos, const double & body,
                                    const double & stamina, const GameTime & current );
    virtual void setOffsideLine( int sender, const double & x, const GameTime & current );
    virtual void setDefenseLine( int sender, const double & x, const GameTime & current );
    virtual void setWaitRequest( int sender, const GameTime & current );
    virtual void setPassRequest( int sender, const Vector2D & pos, const GameTime & current );
    virtual void setRunRequest( int sender, int runner, const Vector2D & pos, const GameTime & current );
    virtual void setStamina( int sender, const double & rate, const GameTime & current );
    virtual void setRecovery( int sender, const double & rate, const GameTime & current );
    virtual void setDribbleTarget( int sender, const Vector2D & target, int queue_count,
                                   const GameTime & current );
    virtual void setFreeMessage( int sender, const std::string & message, const GameTime & current );

    virtual std::ostream & print( std::ostream & os ) const;

    const GameTime & time() const { return M_time; }

    // Returned whatever its time; compare ballTime() with the current time before using it.
    const std::vector<Ball> & ball() const { return M_ball; }
    const GameTime & ballTime() const { return M_ball_time; }
    const std::vector<Pass> & pass() const { return M_pass; }
    const GameTime & passTime() const { return M_pass_time; }
    const std::vector<InterceptInfo> & ourIntercept() const { return M_our_intercept; }
    const GameTime & ourInterceptTime() const { return M_our_intercept_time; }
    const std::vector<InterceptInfo> & oppIntercept() const { return M_opp_intercept; }
    const GameTime & oppInterceptTime() const { return M_opp_intercept_time; }
    const std::vector<Goalie> & goalie() const { return M_goalie; }
    const GameTime & goalieTime() const { return M_goalie_time; }
    const std::vector<Player> & player() const { return M_player; }
    const GameTime & playerTime() const { return M_player_time; }
    const std::vector<OffsideLine> & offsideLine() const { return M_offside_line; }
    const GameTime & offsideLineTime() const { return M_offside_line_time; }
    const std::vector<DefenseLine> & defenseLine() const { return M_defense_line; }
    const GameTime & defenseLineTime() const { return M_defense_line_time; }
    const std::vector<WaitRequest> & waitRequest() const { return M_wait_request; }
    const GameTime & waitRequestTime() const { return M_wait_request_time; }
    const std::vector<PassRequest> & passRequest() const { return M_pass_request; }
    const GameTime & passRequestTime() const { return M_pass_request_time; }
    const std::vector<RunRequest> & runRequest() const { return M_run_request; }
    const GameTime & runRequestTime() const { return M_run_request_time; }
    const std::vector<Stamina> & stamina() const { return M_stamina; }
    const GameTime & staminaTime() const { return M_stamina_time; }
    const std::vector<Recovery> & recovery() const { return M_recovery; }
    const GameTime & recoveryTime() const { return M_recovery_time; }
    const std::vector<Dribble> & dribble() const { return M_dribble; }
    const GameTime & dribbleTime() const { return M_dribble_time; }
    const std::vector<FreeMessage> & freeMessage() const { return M_free_message; }
    const GameTime & freeMessageTime() const { return M_free_message_time; }

    // The front entry is the oldest; the deque never holds more than PLAYER_RECORD_MAX records.
    const std::deque<PlayerRecord> & playerRecord() const { return M_player_record; }
};

}  // namespace dova

#endif
