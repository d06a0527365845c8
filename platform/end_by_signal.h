#pragma once
// Ending the process by a signal with that signal's default action, so that its parent sees how
// it ended. Async-signal-safe: a signal handler may call it. Any thread; never returns.

namespace platform {

[[noreturn]] void EndBySignal(int signal);

}  // namespace platform
