// SPDX-License-Identifier: GPL-3.0-or-later
// The quit request: a flag the frame loop reads. The signal handler does nothing else,
// as nothing else is safe to do inside one.
#include "play/quit_request.h"

#include <array>
#include <csignal>
#include <cstddef>

namespace {
volatile std::sig_atomic_t quitFlag = 0;

extern "C" void onQuitSignal(int) { quitFlag = 1; }

constexpr std::array<int, 3> QuitSignals{SIGTERM, SIGINT, SIGHUP};

// Which of them the starting process left ignored (a background start ignores SIGINT,
// nohup SIGHUP), seen at the first call, before anything of ours changed them.
const std::array<bool, QuitSignals.size()>& ignoredAtStart() {
    static const std::array<bool, QuitSignals.size()> ignored = [] {
        std::array<bool, QuitSignals.size()> found{};
        for (size_t i = 0; i < QuitSignals.size(); ++i) {
            struct sigaction now {};
            found[i] = sigaction(QuitSignals[i], nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
        }
        return found;
    }();
    return ignored;
}
}  // namespace

void catchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a sleep or a read in progress carries on; the loop looks next frame
    for (size_t i = 0; i < QuitSignals.size(); ++i)
        if (!ignoredAtStart()[i]) sigaction(QuitSignals[i], &action, nullptr);
}

void requestQuit() { quitFlag = 1; }
bool quitRequested() { return quitFlag != 0; }
void clearQuitRequest() { quitFlag = 0; }
