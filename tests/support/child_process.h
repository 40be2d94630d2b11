// A child process of a test: killed and reaped should the test leave early.
#ifndef DOVA_TEST_SUPPORT_CHILD_PROCESS_H
#define DOVA_TEST_SUPPORT_CHILD_PROCESS_H

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace dova_test {

//! a program and its arguments as execv takes them, made before the fork
struct ArgList {
    std::vector< std::string > words;
    std::vector< char * > argv;

    ArgList( const std::string & program,
             const std::vector< std::string > & args )
        : words( 1, program )
    {
        words.insert( words.end(), args.begin(), args.end() );
        for ( std::string & w : words ) argv.push_back( const_cast< char * >( w.c_str() ) );
        argv.push_back( nullptr );
    }
    ArgList( const ArgList & ) = delete;
    ArgList & operator=( const ArgList & ) = delete;
};

struct ChildProcess {
    pid_t pid = -1;

    ChildProcess() = default;
    ChildProcess( const ChildProcess & ) = delete;
    ChildProcess & operator=( const ChildProcess & ) = delete;

    ~ChildProcess()
    {
        if ( pid > 0 )
        {
            ::kill( pid, SIGKILL );
            ::waitpid( pid, nullptr, 0 );
        }
    }

    //! waits for the end: the exit status, or -1 when it did not exit normally
    int wait()
    {
        int status = 0;
        if ( ::waitpid( pid, &status, 0 ) != pid ) return -1;
        pid = -1;
        return WIFEXITED( status ) ? WEXITSTATUS( status ) : -1;
    }

    //! waits at most limit for the end: the exit status, or -1 when it did
    //! not exit normally in time
    int waitFor( const std::chrono::milliseconds limit )
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for ( ;; )
        {
            int status = 0;
            const pid_t r = ::waitpid( pid, &status, WNOHANG );
            if ( r == pid )
            {
                pid = -1;
                return WIFEXITED( status ) ? WEXITSTATUS( status ) : -1;
            }
            if ( r != 0 || std::chrono::steady_clock::now() >= end ) return -1;
            ::usleep( 2000 );
        }
    }
};

}  // namespace dova_test

#endif
