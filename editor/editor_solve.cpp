// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_solve.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "editor/editor_session.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "play/game_state.h"
#include "play/input.h"
#include "play/test_events.h"
#include "record/recording.h"
#include "solve/cave_verdict.h"

namespace {
constexpr double SolveSeconds = 20.0;
constexpr double BypassSeconds = 5.0;  // for each mechanism the route set off
constexpr const char* ProofComment = "# proven by the solver in the editor\n";
constexpr std::size_t ProofTextSize = 512 * 1024;
constexpr int BarX = 100, BarY = 280, BarWidth = 600, BarHeight = 24;
constexpr int BarTextY = BarY - 30;
constexpr int BarKeyY = BarY + BarHeight + 14;
constexpr uint8_t BarGrey = 60, BarFill = 200;

struct SolveScreen {
    uint32_t began = 0;
    double limit = SolveSeconds + Mechanism::Count * BypassSeconds;
};

bool escapePressed() {
    SDL_Event event;
    bool stop = false;
    while (SDL_PollEvent(&event)) {
        handleInputEvent(event);
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) stop = true;
    }
    return stop;
}

// The bar fills with the time the search may take; Escape stops it.
bool showProgress(const SolveProgress& p, void* user) {
    const SolveScreen& screen = *static_cast<const SolveScreen*>(user);
    double share = (currentTicks() - screen.began) / 1000.0 / screen.limit;
    int filled = static_cast<int>(BarWidth * (share < 1 ? share : 1));
    clearScreen();
    selectFont(1);
    // Two lines: the whole text on one ran past the right edge of the picture.
    drawText(BarX, BarTextY, "SOLVING: %d OF %d CRYSTALS SO FAR", p.bestCrystals, p.needed);
    fillScreenRect(BarX, BarY, BarWidth, BarHeight, BarGrey, BarGrey, BarGrey);
    fillScreenRect(BarX, BarY, filled, BarHeight, BarFill, BarFill, 0);
    drawText(BarX, BarKeyY, "ESCAPE STOPS");
    flipScreen();
    return !escapePressed();
}

std::string proofOf(const CaveVerdict& v, const char* file) {
    auto recording = std::make_unique<Recording>();
    recording->begin(file, false);
    for (uint8_t k : v.keys) recording->addStep(k);
    std::string text(ProofTextSize, '\0');
    long length = recording->full ? -1 : recording->write(text.data(), text.size(), ProofComment);
    text.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
    return text;
}

// "PUSH FALL" for the bits of `set`, as short as the message line needs.
std::string namesOf(MechanismSet set) {
    std::string names;
    for (int i = 0; i < Mechanism::Count; ++i) {
        if ((set & mechanismAt(i)) == 0) continue;
        if (!names.empty()) names += ' ';
        for (const char* c = mechanismName(mechanismAt(i)); *c; ++c) names += static_cast<char>(*c - 'a' + 'A');
    }
    return names;
}

// What the verdict means for the cave: a proof, or the message that says why not.
void showVerdict(EditorSession& s, const std::string& text, const CaveVerdict& v) {
    game.keys = {};
    s.previewStale = true;
    char line[MessageSize];
    switch (v.outcome) {
    case VerdictOutcome::Solvable: {
        const char* file = s.caveIndex >= 0 ? s.caves.caves[s.caveIndex].file.data() : "";
        std::string proof = proofOf(v, file);
        if (proof.empty()) s.say("SOLVED, TOO LONG TO KEEP");
        else s.testPlayCompleted(text, proof);
        if (v.bypassed != Mechanism::None) {
            std::snprintf(line, sizeof line, "SOLVED; NOT NEEDED: %s", namesOf(v.bypassed).c_str());
            s.say(line);
        }
        testEvent("solve solved %zu", v.keys.size());
        return;
    }
    case VerdictOutcome::NotSolved:
        std::snprintf(line, sizeof line, "NOT SOLVED IN %d S: BEST %d OF %d", static_cast<int>(SolveSeconds),
                      v.bestCrystals, v.needed);
        s.say(line);
        testEvent("solve unsolved");
        return;
    case VerdictOutcome::Stopped:
        s.say("SOLVER STOPPED");
        testEvent("solve stopped");
        return;
    case VerdictOutcome::Unreadable: s.say("THE CAVE CANNOT BE READ"); return;
    }
}

#ifdef __EMSCRIPTEN__
// The browser gives the program no thread: the page's search worker judges the cave while
// the editor's frames show the bar and take Escape.
struct WorkerSolve {
    bool running = false;
    std::string text;
    SolveScreen screen;
};
WorkerSolve workerSolve;
}  // namespace

void solveEditedCave(EditorSession& s) {
    workerSolve.text = s.testPlayText();  // the same cave a test-play would play and prove
    workerSolve.screen.began = currentTicks();
    workerSolve.running = true;
    testEvent("solve start");
    postVerdictSearch(workerSolve.text, SolveSeconds, BypassSeconds);
}

bool solveRunning() { return workerSolve.running; }

void solveFrame(EditorSession& s) {
    CaveVerdict v;
    SolveProgress progress;
    if (!takeVerdict(v, progress)) {
        if (progress.needed == 0) progress.needed = s.cave.crystals;  // before the first report
        if (showProgress(progress, &workerSolve.screen)) return;
        stopVerdictSearch();
        v.outcome = VerdictOutcome::Stopped;
    }
    workerSolve.running = false;
    showVerdict(s, workerSolve.text, v);
}
#else
}  // namespace

void solveEditedCave(EditorSession& s) {
    std::string text = s.testPlayText();  // the same cave a test-play would play and prove
    SolveScreen screen;
    screen.began = currentTicks();
    testEvent("solve start");
    showVerdict(s, text, judgeCave(text.data(), text.size(), SolveSeconds, BypassSeconds, showProgress, &screen));
}

bool solveRunning() { return false; }
void solveFrame(EditorSession&) {}
#endif
