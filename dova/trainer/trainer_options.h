// The trainer's settings: the "Trainer options" group.
#ifndef DOVA_TRAINER_TRAINER_OPTIONS_H
#define DOVA_TRAINER_TRAINER_OPTIONS_H

#include <string>

namespace dova {

class ParamMap;

class TrainerOptions {
private:
    std::string M_team_name;  //!< for trainers built on the library's; not sent
    double M_version;
    int M_server_wait_seconds;
    std::string M_host;
    int M_port;
    int M_compression;  //!< requested after init only when 1 to 9
    bool M_use_eye;
    bool M_use_ear;

public:
    TrainerOptions();

    void setDefaults();

    //! registers the eight options, bound to this object, in their order
    void buildOptionGroup( ParamMap & param_map );

    const std::string & teamName() const { return M_team_name; }
    double version() const { return M_version; }
    int serverWaitSeconds() const { return M_server_wait_seconds; }
    const std::string & host() const { return M_host; }
    int port() const { return M_port; }
    int compression() const { return M_compression; }
    bool useEye() const { return M_use_eye; }
    bool useEar() const { return M_use_ear; }
};

}  // namespace dova

#endif
