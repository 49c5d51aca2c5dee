// Test-play keys as runs of equal steps, written in the solution-file format.
#include "editor/test_play_keys.h"

#include <cstdio>

#include "app/game_state.h"
#include "app/keys.h"

// Extends the last run while the keys stay the same, otherwise starts a new one. A run that has
// reached MaxStepsPerLine is continued by another line with the same keys.
void TestPlayKeys::addStep(uint8_t keys) {
    if (lineCount > 0 && lines[lineCount - 1].keys == keys && lines[lineCount - 1].count < MaxStepsPerLine) {
        ++lines[lineCount - 1].count;
        return;
    }
    if (lineCount >= MaxSolutionLines) {
        // The step is dropped and the flag stays set until clear(), so the lines no longer
        // describe the whole play.
        overflowed = true;
        return;
    }
    lines[lineCount++] = SolutionLine{1, keys};
}

std::string TestPlayKeys::solutionText() const {
    std::string text = "# proven by a test-play in the editor\n";
    for (int i = 0; i < lineCount; ++i) {
        char line[32];
        const SolutionLine& l = lines[i];
        // Room for four letters and the terminator. Twelve steps with Up and Right held become "12
        // UR"; steps without keys are written as "-".
        char keys[5] = {};
        int n = 0;
        if (l.keys & HeldKey::Up) keys[n++] = 'U';
        if (l.keys & HeldKey::Down) keys[n++] = 'D';
        if (l.keys & HeldKey::Left) keys[n++] = 'L';
        if (l.keys & HeldKey::Right) keys[n++] = 'R';
        if (n == 0) keys[n++] = '-';
        std::snprintf(line, sizeof line, "%d %s\n", l.count, keys);
        text += line;
    }
    return text;
}

uint8_t heldArrowKeys() {
    uint8_t keys = HeldKey::None;
    if (game.keys[Key::Up]) keys |= HeldKey::Up;
    if (game.keys[Key::Down]) keys |= HeldKey::Down;
    if (game.keys[Key::Left]) keys |= HeldKey::Left;
    if (game.keys[Key::Right]) keys |= HeldKey::Right;
    return keys;
}
