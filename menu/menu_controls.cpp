// SPDX-License-Identifier: GPL-3.0-or-later
// The controls page: the bindings as item texts, and a key capture per action.
#include "menu/menu_controls.h"

#include <cstdio>

#include "gfx/font.h"
#include "menu/menu.h"
#include "menu/menu_actions.h"
#include "play/game_state.h"
#include "play/input.h"
#include "play/key_bindings.h"
#include "play/keys.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

namespace {
constexpr int PromptY = 462;
constexpr int PromptFont = 2;

// An action whose second key has an empty name shows the first alone, without the slash. Action
// names are padded to eight columns so that the keys line up.
void setControlText(Menu& menu, int action) {
    char first[KeyNameSize], second[KeyNameSize];
    keyName(keyBindings.keys[action][0], first);
    keyName(keyBindings.keys[action][1], second);
    MenuItem& item = menu.items[controlItemFor(action)];
    if (second[0]) std::snprintf(item.text, sizeof item.text, "%-8s %s / %s", actionName(action), first, second);
    else std::snprintf(item.text, sizeof item.text, "%-8s %s", actionName(action), first);
}

void drawCentred(int y, const char* text) {
    // With a null buffer of size 0, snprintf writes nothing and returns the text's length, here
    // multiplied by the fixed advance per glyph.
    int width = GlyphAdvance * static_cast<int>(std::snprintf(nullptr, 0, "%s", text));
    drawText((game.screenWidth - width) / 2, y, "%s", text);
}
}  // namespace

void showControlTexts(Menu& menu) {
    for (int a = 0; a < Action::Count; ++a) setControlText(menu, a);
}

int confirmControl(Menu& menu) {
    playSample(Sample::MenuClick);
    game.keys[Key::Return] = 0;
    game.mouseLeftDown = 0;
    if (menu.selected == ControlsBackItem) {
        waitMs(ActionWait);
        return MenuId::Options;
    }
    // Undoes controlItemFor: item 1 gives action 0. A selection of 0, meaning nothing selectable,
    // gives -1 and fails the range check.
    int action = menu.selected - 1;
    // Only starts the capture; Menu::update then holds back navigation and clicks until it ends,
    // rewriting the item texts on each pass.
    if (action >= 0 && action < Action::Count) startKeyCapture(action);
    return MenuResult::Stay;
}

void drawControlsPrompt(const Menu& menu) {
    selectFont(PromptFont);
    char text[MenuTextSize];
    // Tested first, so a refusal is shown even while the capture is still active.
    if (keyCaptureRefused())
        std::snprintf(text, sizeof text, "%s", "KEY HAS A FIXED JOB: PRESS ANOTHER");
    else if (keyCaptureActive())
        std::snprintf(text, sizeof text, "PRESS A KEY FOR %s, ESCAPE KEEPS", actionName(keyCaptureAction()));
    else
        std::snprintf(text, sizeof text, "%s", "RETURN: CHANGE   ESCAPE: BACK");
    drawCentred(PromptY, text);
    selectFont(1);
    (void)menu;
}
