#include "platform/end_by_signal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/private_folder.h"

namespace platform {

void EndBySignal(int signal) {
    RemovePrivateFoldersAtEnd();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

}  // namespace platform
