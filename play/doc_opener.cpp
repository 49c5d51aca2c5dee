// SPDX-License-Identifier: GPL-3.0-or-later
// The document opener: child processes started by posix_spawnp, which reports an opener
// that cannot be run as an error of its own, and a small table of those not yet reaped.
#include "play/doc_opener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "play/game_state.h"
#include "play/notice.h"
#include "play/test_events.h"

extern char** environ;

namespace {
constexpr int PathSize = 128;

struct OpenerSlot {
    pid_t pid = 0;  // 0: free
    char path[PathSize] = {};
};

std::array<OpenerSlot, OpenerSlots> openers{};

OpenerSlot* freeSlot() {
    for (OpenerSlot& s : openers)
        if (s.pid == 0) return &s;
    return nullptr;
}

// The notice names the path as the player sees it in the game folder; standard output
// gets the full path, which may not fit the screen.
void tellToOpenByHand(const char* cause, const char* path) {
    std::error_code ignored;
    std::filesystem::path full = std::filesystem::absolute(path, ignored);
    std::printf("%s: open %s by hand\n", cause, full.c_str());
    char text[NoticeTextSize];
    std::snprintf(text, sizeof text, "%s: open %s", cause, path);
    showNotice(game, text);
}
}  // namespace

int openDocument(const char* path, const char* opener) {
    reapDocumentOpeners();
    OpenerSlot* slot = freeSlot();
    if (!slot) {
        tellToOpenByHand("Viewer busy", path);
        return -1;
    }
    std::fflush(stdout);  // the child must not print our buffered lines a second time
    char* const argv[] = {const_cast<char*>(opener), const_cast<char*>(path), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) {
        tellToOpenByHand("No viewer found", path);
        return -1;
    }
    slot->pid = child;
    std::snprintf(slot->path, sizeof slot->path, "%s", path);
    testEvent("opener %d %s", static_cast<int>(child), path);
    return child;
}

int reapDocumentOpeners() {
    int running = 0;
    for (OpenerSlot& s : openers) {
        if (s.pid == 0) continue;
        int status = 0;
        pid_t done = waitpid(s.pid, &status, WNOHANG);
        if (done == 0) {
            ++running;
            continue;
        }
        // A viewer closed by a signal was the player's doing; only an opener's own failure counts.
        bool failed = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0;
        if (failed) tellToOpenByHand("The viewer failed", s.path);
        testEvent("opener ended %d", static_cast<int>(s.pid));
        s = OpenerSlot{};
    }
    return running;
}
