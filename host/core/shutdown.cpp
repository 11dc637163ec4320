// The self-pipe of the shutdown signals.
#include "shutdown.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t Received = 0;
int Pipe[2] = {-1, -1};

void OnShutdownSignal(int sig) {
    // The interrupted code may be about to read errno, which the write can change.
    const int saved = errno;
    if (Received == 0) Received = sig;
    const char byte = static_cast<char>(sig);
    (void)!::write(Pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void InstallShutdownSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    if (Pipe[0] < 0) {
        if (::pipe(Pipe) != 0) Pipe[0] = Pipe[1] = -1;
        // Non-blocking, so that a full pipe cannot stall the handler; close-on-exec, so that an
        // exec'd program does not inherit the ends.
        for (int fd : Pipe) {
            if (fd < 0) continue;
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
    }
    struct sigaction sa{};
    sa.sa_handler = OnShutdownSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
}

int ShutdownSignal() { return Received; }

int ShutdownSignalFd() { return Pipe[0]; }

void EndBySignal(int sig) {
    std::signal(sig, SIG_DFL);
    // A blocked signal would just stay pending when raised, so it is unblocked once the default
    // action is back.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    // Reached only if the signal did not end the process; SIGTERM, 15, then gives status 143.
    std::_Exit(128 + sig);
}
