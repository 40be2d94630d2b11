// -*-c++-*-
// A real simulator server for one test: started from $RCSS_SERVER on free
// ports in a temporary folder, stopped when the object goes.
#ifndef DOVA_TESTS_SUPPORT_RCSS_LAUNCHER_H
#define DOVA_TESTS_SUPPORT_RCSS_LAUNCHER_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace dova_test {

/*!
  The server runs in its own process group with its logs and output in a
  folder of its own; it listens on 127.0.0.1 on three free ports (never
  6000-6002). Options are in the server's form ("server::coach=true") and
  come after the launcher's own, so they win.
 */
class RcssLauncher {
public:
    explicit RcssLauncher(std::vector<std::string> options = {});
    ~RcssLauncher();

    RcssLauncher(const RcssLauncher &) = delete;
    RcssLauncher & operator=(const RcssLauncher &) = delete;

    //! the server binary named by RCSS_SERVER, empty when there is none
    static std::string serverPath();

    //! starts the server and waits until its ports are open
    bool start();
    //! stops the server (SIGINT, then SIGKILL); safe to call twice
    void stop();

    int port() const { return M_port; }
    int coachPort() const { return M_coach_port; }
    int onlineCoachPort() const { return M_olcoach_port; }
    const std::string & dir() const { return M_dir; }
    const std::string & error() const { return M_error; }

private:
    std::vector<std::string> M_options;
    std::string M_dir;
    std::string M_error;
    pid_t M_pid;
    int M_port;
    int M_coach_port;
    int M_olcoach_port;
};

}  // namespace dova_test

#endif
