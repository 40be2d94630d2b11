// -*-c++-*-
#include "rcss_launcher.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace dova_test {

namespace {

//! a UDP port nobody uses now, outside 6000-6002
int
free_udp_port()
{
    // Makes up to 20 tries. A bind to port 0 lets the kernel pick a free loopback port,
    // getsockname reads which one, and the socket is closed so the server can bind it. A port in
    // 6000-6002 is dropped and another tried. Returns -1 when no socket can be made or every try
    // fails.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0) {
            return -1;
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof(addr);
        int port = -1;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0) {
            port = ntohs(addr.sin_port);
        }
        ::close(fd);
        if (port > 0 && (port < 6000 || 6002 < port)) {
            return port;
        }
    }
    return -1;
}

//! whether some process has the UDP port bound (from /proc/net/udp)
bool
udp_port_bound(const int port)
{
    // Each line after the header holds a slot and then the local address, with the port as four
    // hex digits after a colon. Port 6000 gives ":1770" and port 40000 gives ":9C40". A line
    // matches whatever its IP is.
    std::ifstream in("/proc/net/udp");
    std::string line;
    char hex[8];
    std::snprintf(hex, sizeof(hex), ":%04X", port);
    // Discards the header line.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local;
        fields >> slot >> local;
        if (local.size() > 5 && local.compare(local.size() - 5, 5, hex) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The value -1 for the process and ports means not started; stop() reads M_pid for that.
RcssLauncher::RcssLauncher(std::vector<std::string> options)
    : M_options(std::move(options)), M_pid(-1), M_port(-1), M_coach_port(-1), M_olcoach_port(-1)
{
}

RcssLauncher::~RcssLauncher()
{
    stop();
    // Any value of DOVA_KEEP_SERVER_LOGS, even an empty one, keeps the folder with server.out and
    // any logs.
    if (!M_dir.empty() && !std::getenv("DOVA_KEEP_SERVER_LOGS")) {
        std::error_code ec;
        std::filesystem::remove_all(M_dir, ec);
    }
}

std::string
RcssLauncher::serverPath()
{
    const char * path = std::getenv("RCSS_SERVER");
    // Unset, empty or not executable all give the empty string, which start() turns into its
    // error.
    if (!path || !*path || ::access(path, X_OK) != 0) {
        return std::string();
    }
    return path;
}

bool
RcssLauncher::start()
{
    const std::string server = serverPath();
    if (server.empty()) {
        M_error = "RCSS_SERVER names no server program";
        return false;
    }

    char pattern[] = "/tmp/dova_rcss_XXXXXX";
    if (!::mkdtemp(pattern)) {
        M_error = "no temporary folder";
        return false;
    }
    // Set before any later failure, so the destructor removes the folder whatever start() returns.
    M_dir = pattern;

    M_port = free_udp_port();
    M_coach_port = free_udp_port();
    M_olcoach_port = free_udp_port();
    // Separate picks can return the same number, because each socket is closed before the next
    // pick. Hence the check that the three differ.
    if (M_port < 0 || M_coach_port < 0 || M_olcoach_port < 0 || M_port == M_coach_port || M_port == M_olcoach_port
        || M_coach_port == M_olcoach_port) {
        M_error = "no free ports";
        return false;
    }

    // Logging is off, and the log folders point into the temporary folder, so logs that M_options
    // turn on land there. M_options follow on the command line, after these defaults.
    std::vector<std::string> args = {
        server,
        "server::port=" + std::to_string(M_port),
        "server::coach_port=" + std::to_string(M_coach_port),
        "server::olcoach_port=" + std::to_string(M_olcoach_port),
        "server::game_logging=false",
        "server::text_logging=false",
        "server::keepaway_logging=false",
        "server::profile=false",
        "server::game_log_dir=" + M_dir,
        "server::text_log_dir=" + M_dir,
        "server::keepaway_log_dir=" + M_dir,
    };
    args.insert(args.end(), M_options.begin(), M_options.end());

    const std::string output = M_dir + "/server.out";
    M_pid = ::fork();
    if (M_pid < 0) {
        M_error = "fork failed";
        return false;
    }
    // In the child: its own process group, a kill when the parent dies, the temporary folder as
    // working folder, and both stdout and stderr going to server.out.
    if (M_pid == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
        if (::chdir(M_dir.c_str()) != 0) {
            ::_exit(127);
        }
        std::FILE * out = std::freopen(output.c_str(), "w", stdout);
        if (out) {
            ::dup2(::fileno(stdout), 2);
        }
        // the server reads its configuration from HOME; keep it inside the folder
        ::setenv("HOME", M_dir.c_str(), 1);
        std::vector<char *> argv;
        for (std::string & a : args) {
            // &a[0] gives the writable char pointers that execv takes. args is the child's copy
            // and stays until execv replaces the process, and the list ends with nullptr.
            argv.push_back(&a[0]);
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    // Polls every 20 ms for up to 15 s until the server has bound all three ports.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // The child has exited, either with 127 when the folder change or execv failed or by the
        // server stopping. It is reaped, so M_pid is cleared and stop() does nothing.
        if (::waitpid(M_pid, &status, WNOHANG) == M_pid) {
            M_pid = -1;
            M_error = "the server exited at start; see " + output;
            return false;
        }
        if (udp_port_bound(M_port) && udp_port_bound(M_coach_port) && udp_port_bound(M_olcoach_port)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    M_error = "the server did not open its ports";
    // Kills the server that never opened its ports.
    stop();
    return false;
}

void
RcssLauncher::stop()
{
    // Not started, failed at start, or already stopped, so a repeated call, such as the
    // destructor's, does nothing.
    if (M_pid <= 0) {
        return;
    }
    ::kill(M_pid, SIGINT);
    // Sends SIGINT, then makes up to 150 polls of 20 ms (3 s) for the server to exit. After that
    // it sends SIGKILL and waits without limit.
    for (int i = 0; i < 150; ++i) {
        if (::waitpid(M_pid, nullptr, WNOHANG) == M_pid) {
            M_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(M_pid, SIGKILL);
    ::waitpid(M_pid, nullptr, 0);
    M_pid = -1;
}

}  // namespace dova_test
