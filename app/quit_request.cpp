// The quit request: a flag the frame loop reads. The signal handler does nothing else,
// as nothing else is safe to do inside one.
#include "app/quit_request.h"

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t quitFlag = 0;

extern "C" void onQuitSignal(int) { quitFlag = 1; }
}  // namespace

void catchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a sleep or a read in progress carries on; the loop looks next frame
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void requestQuit() { quitFlag = 1; }
bool quitRequested() { return quitFlag != 0; }
void clearQuitRequest() { quitFlag = 0; }
