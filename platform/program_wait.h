#pragma once
// Running a child process (the compressor that the seamer and the plug-in start) and waiting for
// it without freezing the program's own windows. While the child runs, the waiting thread keeps
// handling what reaches the program's windows: they repaint, answer the desktop (which would
// otherwise offer to end a program that does not answer), and show the frames and take the
// messages that the program posts; user input reaches none of them until the child has ended,
// and what the user did to them meanwhile is then dropped, as a modal dialog of the child would
// have it.
//
// The child never outlives the program, so that a compressor cannot replace a file after the
// program that asked for it was ended. It gets SIGTERM when the program ends, even when it is
// killed outright (PR_SET_PDEATHSIG), and a termination signal (SIGTERM, SIGINT, SIGHUP) that
// reaches the program during the wait first ends the child and waits until it has ended: where
// the signal has its default action (a batch run, a host that does not watch the signals), a
// handler installed for the time of the wait does that and then ends the program by the signal;
// a program that watches the signals (platform/termination_signals.h) calls EndWaitedChild.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ChildRun {
    bool started = false;  // false: the program could not be started
    // Its wait status as waitpid reports it; nothing when it could not be had.
    std::optional<int> waitStatus;
};

// Starts the executable at `path` with `arguments` (argv[1...]; argv[0] is `path`), without a
// shell, and waits, without a time limit, until it has ended, and reaps it.
//
// With a windowing backend installed, the child is looked at every few milliseconds and
// Backend::PumpHoldingInput runs between the looks, Backend::DropHeldInput after the last.
// With none (an unattended run without a display) the wait is a plain blocking one. Meant for
// the user-interface thread; on another thread the backend's calls do nothing. One wait at a
// time is watched for termination signals; a wait begun during another is not (its child still
// ends with the program).
ChildRun RunChildAndWait(const std::string& path, const std::vector<std::string>& arguments);

// Ends the child of the watched wait (SIGTERM) and waits until it has ended; nothing when no
// wait is under way. That wait then never returns: the caller is ending the program.
// Async-signal-safe: a signal handler may call it. Any thread.
void EndWaitedChild();

}  // namespace platform
