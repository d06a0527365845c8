#include "platform/program_wait.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <iterator>
#include <thread>

#include "platform/backend.h"
#include "platform/end_by_signal.h"

extern char** environ;

namespace platform {
namespace {

// How often a wait with windows looks at the child: often enough that a repaint or the
// desktop's question waits no longer than a frame would.
constexpr auto kChildLook = std::chrono::milliseconds(10);

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The child of the watched wait, 0 when there is none; whoever takes it from here reaps it.
// Lock-free, so a signal handler may take it.
std::atomic<pid_t> waitedChild{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);
// Whether a wait is watched for termination signals.
std::atomic<bool> waitWatched{false};

void EndChildThenProcess(int signal) {
    EndWaitedChild();
    EndBySignal(signal);
}

// Watches one wait for termination signals, from before its child is started until it has been
// reaped. The signals are held back on this thread until Started, so one that comes before the
// child is recorded still ends it; where a signal has its default action, the handler that ends
// the child first is installed for the time of the wait.
class WaitWatch {
  public:
    WaitWatch() : watched_(!waitWatched.exchange(true)) {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kTerminationSignals)
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &before_);
        if (!watched_)
            return;
        for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i) {
            struct sigaction current {};
            if (::sigaction(kTerminationSignals[i], nullptr, &current) != 0 ||
                current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO) != 0) {
                continue;
            }
            struct sigaction action {};
            action.sa_handler = EndChildThenProcess;
            action.sa_mask = held;
            installed_[i] = ::sigaction(kTerminationSignals[i], &action, nullptr) == 0;
        }
    }
    ~WaitWatch() {
        ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
        if (!watched_)
            return;
        for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i) {
            if (!installed_[i])
                continue;
            struct sigaction action {};
            action.sa_handler = SIG_DFL;
            sigemptyset(&action.sa_mask);
            ::sigaction(kTerminationSignals[i], &action, nullptr);
        }
        waitWatched = false;
    }
    WaitWatch(const WaitWatch&) = delete;
    WaitWatch& operator=(const WaitWatch&) = delete;

    // The signal mask the thread had before the watch: the child's.
    const sigset_t& MaskBefore() const { return before_; }

    // Records the child (none when `child` is not above 0) and lets the held signals in.
    void Started(pid_t child) {
        if (watched_ && child > 0)
            waitedChild = child;
        ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }

    // Takes the child back for the wait to reap; false when a signal has taken it to end it.
    bool TakeBack(pid_t child) {
        pid_t expected = child;
        return !watched_ || waitedChild.compare_exchange_strong(expected, 0);
    }

  private:
    bool watched_;
    sigset_t before_{};
    bool installed_[std::size(kTerminationSignals)] = {};
};

// Forks and runs `argv` in the child, which gets SIGTERM when this thread ends and starts with
// `mask` and SIGTERM's default action. Between fork and exec the child makes only
// async-signal-safe calls; a failed exec is reported through a close-on-exec pipe. The child's
// id; -1 when it could not be started (an exec that failed is reaped).
pid_t StartChild(char* const argv[], const sigset_t& mask) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        for (const int signal : kTerminationSignals) {
            struct sigaction current {};
            if (signal == SIGTERM ||
                (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)) {
                ::sigaction(signal, &fallback, nullptr);
            }
        }
        // A parent that ended before the tie was made is seen as a new parent.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) == 0 && ::getppid() == parent) {
            ::sigprocmask(SIG_SETMASK, &mask, nullptr);
            ::execve(argv[0], argv, environ);
        }
        const int error = errno;
        [[maybe_unused]] const ssize_t reported = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    ssize_t got = 0;
    int error = 0;
    if (child > 0) {
        do {
            got = ::read(report[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
    }
    ::close(report[0]);
    if (child > 0 && got > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return child;
}

// Waits until `child` has ended, leaving it to be reaped; false when it cannot be waited for.
bool AwaitEnd(pid_t child) {
    Backend* backend = InstalledBackend();
    const int options = WEXITED | WNOWAIT | (backend != nullptr ? WNOHANG : 0);
    siginfo_t info{};
    int result = 0;
    while ((result = ::waitid(P_PID, static_cast<id_t>(child), &info, options)) == 0 ||
           errno == EINTR) {
        if (result == 0 && info.si_pid == child)
            break;
        if (result == 0) {
            backend->PumpHoldingInput();
            std::this_thread::sleep_for(kChildLook);
        }
    }
    if (backend != nullptr)
        backend->DropHeldInput();
    return result == 0;
}

}  // namespace

ChildRun RunChildAndWait(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    ChildRun run;
    WaitWatch watch;
    const pid_t child = StartChild(argv.data(), watch.MaskBefore());
    watch.Started(child);
    if (child <= 0)
        return run;
    run.started = true;
    const bool ended = AwaitEnd(child);
    if (!watch.TakeBack(child)) {
        // A termination signal ends the child and the program.
        for (;;)
            ::pause();
    }
    int status = 0;
    pid_t done = -1;
    while (ended && (done = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (done == child)
        run.waitStatus = status;
    return run;
}

void EndWaitedChild() {
    const pid_t child = waitedChild.exchange(0);
    if (child <= 0)
        return;
    const int saved = errno;
    ::kill(child, SIGTERM);
    ::kill(child, SIGCONT);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    errno = saved;
}

}  // namespace platform
