#pragma once
// Ending the process by a signal with that signal's default action, so that its parent sees how
// it ended, after removing the process's live private folders (platform/private_folder.h), so
// that a bitmap handed to a child goes with the caller. Async-signal-safe: a signal handler may
// call it. Any thread; never returns.

namespace platform {

[[noreturn]] void EndBySignal(int signal);

}  // namespace platform
