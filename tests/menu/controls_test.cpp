// SPDX-License-Identifier: GPL-3.0-or-later
// The input path as a player drives it: SDL events pushed into the queue and polled as the
// frame loop polls them. W A S D by position, remapped keys and a pad move the player exactly
// as the arrows do; swaps never leave an action without a key; F1 shows the key help over
// play and menus and gives them back unchanged; R twice restarts; any key goes on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/main_loop.h"
#include "level/cave_object.h"
#include "menu/menu_actions.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/gamepad.h"
#include "play/input.h"
#include "play/key_bindings.h"
#include "play/keys.h"
#include "sim/cave.h"
#include "sim/world_step.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/cave_fixture.h"

using namespace menutest;

namespace {
// A key as one keyboard reports it: its SDL code and where it sits (Linux scancodes).
struct KeyPress {
    int sym;
    int scancode;
};
using Keyboard = std::array<KeyPress, 4>;  // up, down, left, right

constexpr Keyboard Arrows = {{{Key::Up, 111}, {Key::Down, 116}, {Key::Left, 113}, {Key::Right, 114}}};
// A French keyboard: the keys in the W A S D places print Z Q S D.
constexpr Keyboard FrenchWasd = {{{'z', 25}, {'s', 39}, {'q', 38}, {'d', 40}}};
constexpr Keyboard Ijkl = {{{'i', 31}, {'k', 45}, {'j', 44}, {'l', 46}}};

void push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_EQ(SDL_PushEvent(&copy), 0);
}

void pushKey(Uint8 type, KeyPress key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(key.sym);
    e.key.keysym.scancode = static_cast<Uint8>(key.scancode);
    push(e);
}

void tap(KeyPress key) {
    pushKey(SDL_KEYDOWN, key);
    pushKey(SDL_KEYUP, key);
    pollInput();
}

void pushPadButton(int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = static_cast<Uint8>(button);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(e);
}

void pushStick(int axis, int value, int pad = 0) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = static_cast<Uint8>(pad);
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = static_cast<Sint16>(value);
    push(e);
}

// One move of the route: a direction (0 up, 1 down, 2 left, 3 right) held for some steps.
struct Leg {
    int direction;
    int steps;
};
constexpr std::array<Leg, 5> Route = {{{3, 45}, {1, 25}, {2, 20}, {1, 30}, {3, 70}}};

struct Where {
    int col, row, crystals;
    bool operator==(const Where&) const = default;
};


struct ControlsTest : MenuTest {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO);
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    FrameLoopState loop;

    void SetUp() override {
        MenuTest::SetUp();
        keyBindings = defaultBindings();
        releaseBoundInput();
        SDL_Event drained;
        while (SDL_PollEvent(&drained)) {
        }
    }
    void TearDown() override {
        keyBindings = defaultBindings();
        releaseBoundInput();
        MenuTest::TearDown();
    }

    void loadCave() {
        writeFile(dir / "data/level/cave.dat", caveText({
                                                   "XXXXXXXXXXXX",
                                                   "XS--0---   X",
                                                   "X-0---0--0 X",
                                                   "X--X-0--X--X",
                                                   "X0---0---0-X",
                                                   "XXXXXXXXXXXX",
                                               }, "", 9));
        releaseCurrentLevel();
        game.givePlayer();
        game.now = 1000;
        replaceCurrentLevel("data/level/cave.dat");
    }

    void stepCave(int steps) {
        for (int i = 0; i < steps; ++i) {
            replayStep(heldKeyBits());
        }
    }

    // Held over one frame's hot keys, as a real press is.
    void pressForAFrame(KeyPress key) {
        pushKey(SDL_KEYDOWN, key);
        pollInput();
        handleHotKeys(loop);
        pushKey(SDL_KEYUP, key);
        pollInput();
    }

    Where where() const { return {game.player()->col, game.player()->row, game.cave->crystalsCollected}; }

    // The route driven by `hold(direction, down)`, the player's cell after each leg.
    template <class Hold>
    std::vector<Where> drive(Hold hold) {
        loadCave();
        std::vector<Where> seen;
        for (const Leg& leg : Route) {
            hold(leg.direction, true);
            pollInput();
            stepCave(leg.steps);
            hold(leg.direction, false);
            pollInput();
            stepCave(20);  // the move under way ends in its cell
            seen.push_back(where());
        }
        return seen;
    }

    std::vector<Where> driveWith(const Keyboard& keys) {
        return drive([&](int d, bool down) { pushKey(down ? SDL_KEYDOWN : SDL_KEYUP, keys[d]); });
    }
};

}  // namespace

TEST_F(ControlsTest, WasdByPositionAndRemappedKeysMoveThePlayerExactlyAsTheArrows) {
    std::vector<Where> arrows = driveWith(Arrows);
    ASSERT_EQ(arrows.size(), Route.size());
    EXPECT_NE(arrows.front(), (Where{1, 1, 0}));  // the route really goes somewhere
    EXPECT_GT(arrows.back().crystals, 0);
    EXPECT_EQ(driveWith(FrenchWasd), arrows);

    for (int action : {Action::Up, Action::Down, Action::Left, Action::Right}) {
        startKeyCapture(action);
        tap(Ijkl[action]);
        EXPECT_FALSE(keyCaptureActive());
    }
    EXPECT_EQ(driveWith(Ijkl), arrows);
    EXPECT_TRUE(fs::exists(dir / "game.cfg"));  // each new binding is kept at once
    // The arrows, replaced, move nobody any more; the second keys (W A S D) were not
    // replaced and still move the player (before, a new first key dropped the second).
    std::vector<Where> stillAtStart = driveWith(Arrows);
    EXPECT_EQ(stillAtStart.back(), (Where{1, 1, 0}));
    EXPECT_EQ(driveWith(FrenchWasd), arrows);
}

// Keys with a job of their own are never bound: a capture passes over them and says so, a
// game.cfg naming one is not trusted. Bound, Left on '-' walked and turned the volume down.
TEST_F(ControlsTest, KeysWithAFixedJobCannotBeBound) {
    const KeyPress fixed[] = {{'-', 20},          {'+', 0},           {'=', 21},       {Key::KeypadMinus, 82},
                              {Key::KeypadPlus, 86}, {Key::Backspace, 22}, {Key::Return, 36}, {Key::F10, 76},
                              {'p', 33},          {Key::Pause, 127},  {'v', 55},       {'t', 28}};
    for (const KeyPress& key : fixed) {
        startKeyCapture(Action::Left);
        tap(key);
        EXPECT_TRUE(keyCaptureActive()) << key.sym;
        EXPECT_TRUE(keyCaptureRefused()) << key.sym;
        EXPECT_EQ(bindingCodeFor(key.sym, key.scancode), NoKey) << key.sym;
        KeyBindings b = defaultBindings();
        b.rebind(Action::Left, key.sym);
        EXPECT_EQ(b.keys, defaultBindings().keys) << key.sym;
    }
    tap({'j', 44});  // a free key ends the wait
    EXPECT_FALSE(keyCaptureActive());
    EXPECT_EQ(keyBindings.keys[Action::Left], (ActionKeys{PositionBase + 44, PositionBase + 38}));
    KeyBindings read = defaultBindings();
    readBindingLine("KEY_RESTART 8 0", read);      // Backspace rewinds
    readBindingLine("KEY_LEFT 1033 0", read);      // P's place pauses
    EXPECT_EQ(read.keys, defaultBindings().keys);
}

TEST_F(ControlsTest, ControlWithALetterIsAHotKeyThatMovesNobody) {
    loadCave();
    pushKey(SDL_KEYDOWN, {Key::LeftControl, 37});
    pushKey(SDL_KEYDOWN, {'s', 39});
    pollInput();
    EXPECT_EQ(game.keys[Key::Down], 0);
    EXPECT_EQ(game.keys[Key::S], 1);
}

TEST_F(ControlsTest, EscapeCancelsACaptureAndUnbindableKeysAreWaitedPast) {
    startKeyCapture(Action::Help);
    tap({Key::LeftControl, 37});
    tap({Key::F10, 76});
    EXPECT_TRUE(keyCaptureActive());
    tap({Key::Escape, 9});
    EXPECT_FALSE(keyCaptureActive());
    EXPECT_EQ(keyBindings.keys, defaultBindings().keys);
    EXPECT_EQ(game.keys[Key::Escape], 0);  // the cancelling Escape does not go back as well
}

TEST_F(ControlsTest, SwapsNeverLeaveAnActionWithoutAKeyNorAKeyTwice) {
    KeyBindings b = defaultBindings();
    b.rebind(Action::Up, PositionBase + 40);  // D's place, right's second key
    EXPECT_EQ(b.keys[Action::Up], (ActionKeys{PositionBase + 40, PositionBase + 25}));
    EXPECT_EQ(b.keys[Action::Right], (ActionKeys{Key::Right, Key::Up}));  // swapped, not lost
    b.rebind(Action::Up, PositionBase + 25);  // its own second key comes first
    EXPECT_EQ(b.keys[Action::Up], (ActionKeys{PositionBase + 25, PositionBase + 40}));
    b.rebind(Action::Up, PositionBase + 31);  // a free key replaces the first; the second stays
    EXPECT_EQ(b.keys[Action::Up], (ActionKeys{PositionBase + 31, PositionBase + 40}));

    // Many remappings in a row, of every action to every sort of key.
    const std::array<int32_t, 12> codes = {Key::Up, Key::Down, Key::Left, Key::Right, Key::F1, Key::Space,
                                           PositionBase + 25, PositionBase + 38, PositionBase + 39,
                                           PositionBase + 40, PositionBase + 27, 'x'};
    uint32_t seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1103515245u + 12345u;
        int action = static_cast<int>((seed >> 8) % Action::Count);
        int32_t code = codes[(seed >> 16) % codes.size()];
        b.rebind(action, code);
        ASSERT_TRUE(b.isSound()) << "after move " << i;
        int owner = -1, slot = 0;
        ASSERT_TRUE(b.find(code, owner, slot));
        ASSERT_EQ(owner, action);
        ASSERT_EQ(slot, 0);
    }
}

TEST_F(ControlsTest, APadMovesThePlayerAsTheArrowsDo) {
    std::vector<Where> arrows = driveWith(Arrows);
    std::vector<Where> stick = drive([](int d, bool down) {
        const int axis = d < 2 ? 1 : 0;
        const int full = (d == 0 || d == 2) ? -32000 : 32000;
        pushStick(axis, down ? full : 0);
    });
    EXPECT_EQ(stick, arrows);
    std::vector<Where> dpad = drive([](int d, bool down) {
        constexpr std::array<int, 4> Buttons = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft,
                                                PadButton::DpadRight};
        pushPadButton(Buttons[d], down);
    });
    EXPECT_EQ(dpad, arrows);
}

TEST_F(ControlsTest, APadDrivesTheMenus) {
    useGameMenus();
    openMenu(MenuId::Main);
    auto frame = [&] {
        pollInput();
        game.now += NavigationWait + 1;
        runMenus();
    };
    for (int i = 0; i < 3; ++i) {  // the d-pad down to OPTIONS, a step per press
        pushPadButton(PadButton::DpadDown, true);
        frame();
        pushPadButton(PadButton::DpadDown, false);
        frame();
    }
    EXPECT_EQ(game.menu->selected, 4);
    pushPadButton(PadButton::A, true);
    frame();
    pushPadButton(PadButton::A, false);
    pollInput();
    EXPECT_EQ(headMenuId(), MenuId::Options);
    pushPadButton(PadButton::B, true);
    frame();
    pushPadButton(PadButton::B, false);
    pollInput();
    EXPECT_EQ(headMenuId(), MenuId::Main);
}

// A stick held down reports a stream of small changes: the menu steps as for a held key,
// once, then once per repeat wait, not once a frame. A second pad at rest does not let go
// of the first pad's direction.
TEST_F(ControlsTest, AHeldStickActsAsAHeldKeyAndPadsAreKeptApart) {
    useGameMenus();
    openMenu(MenuId::Main);
    game.now = 1000;
    for (int frame = 0; frame < 7; ++frame) {  // 140 ms of frames, inside one repeat wait
        pushStick(1, 20000 + 1000 * frame);
        pollInput();
        game.now += 20;
        runMenus();
    }
    EXPECT_EQ(game.menu->selected, 2);
    pushStick(1, 0, 1);  // another pad's stick, at rest
    pushStick(0, 100, 1);
    pollInput();
    EXPECT_EQ(game.keys[Key::Down], 1);
    game.now += NavigationWait;
    runMenus();
    EXPECT_EQ(game.menu->selected, 3);  // still held: the repeat steps on
    pushStick(1, 0);
    pollInput();
    EXPECT_EQ(game.keys[Key::Down], 0);
}

TEST_F(ControlsTest, StartOpensTheGameMenuDuringPlay) {
    useGameMenus();
    loadCave();
    pushPadButton(PadButton::Start, true);
    pollInput();
    handleHotKeys(loop);
    EXPECT_EQ(headMenuId(), MenuId::InGame);
}

TEST_F(ControlsTest, F1ShowsTheKeyHelpOverPlayAndEscapeGivesTheSameCaveBack) {
    useGameMenus();
    loadCave();
    pushKey(SDL_KEYDOWN, Arrows[3]);
    pollInput();
    stepCave(30);  // mid-move, crystals and all
    Where before = where();
    int x = game.player()->x, dx = game.player()->dx;
    uint32_t now = game.now;
    std::vector<int> kinds;
    for (int i = 0; i < CellCount; ++i) kinds.push_back(game.level()->objectOfCell(i) ? game.level()->objectOfCell(i)->kind : -1);

    pressForAFrame({Key::F1, 67});
    ASSERT_EQ(headMenuId(), MenuId::Help);
    fakeTicks += 5000;  // the player reads for a while
    updateClock();
    runMenus();
    EXPECT_EQ(headMenuId(), MenuId::Help);
    pushKey(SDL_KEYDOWN, {Key::Escape, 9});
    pollInput();
    runMenus();
    EXPECT_EQ(game.menu, nullptr);
    handleHotKeys(loop);
    EXPECT_EQ(game.menu, nullptr) << "the Escape that closed the help opened the game menu";
    EXPECT_EQ(game.now, now);
    EXPECT_EQ(where(), before);
    EXPECT_EQ(game.player()->x, x);
    EXPECT_EQ(game.player()->dx, dx);
    for (int i = 0; i < CellCount; ++i)
        EXPECT_EQ(game.level()->objectOfCell(i) ? game.level()->objectOfCell(i)->kind : -1, kinds[i]) << i;
}

TEST_F(ControlsTest, F1OverAMenuGivesThatMenuBack) {
    useGameMenus();
    loadCave();
    openMenu(MenuId::InGame);
    game.menu->selected = 3;
    pressForAFrame({Key::F1, 67});
    ASSERT_EQ(headMenuId(), MenuId::Help);
    pushKey(SDL_KEYDOWN, {Key::Escape, 9});
    pollInput();
    runMenus();
    ASSERT_EQ(headMenuId(), MenuId::InGame);
    EXPECT_EQ(game.menu->selected, 3);
    EXPECT_EQ(game.menu->next, nullptr);
}

TEST_F(ControlsTest, RTwiceRestartsTheCaveAndOnceOnlyAsks) {
    writeList("data/levels_easy.txt", {"ONE"});
    loadLevelList("data/levels_easy.txt");
    game.givePlayer();
    startLevel(0);
    pushKey(SDL_KEYDOWN, Arrows[1]);
    pollInput();
    stepCave(25);  // down onto the crystal below the start
    pushKey(SDL_KEYUP, Arrows[1]);
    pollInput();
    stepCave(20);
    ASSERT_NE(where(), (Where{1, 1, 0}));
    pressForAFrame({'r', 27});
    EXPECT_STREQ(currentNotice(game), "Press R again to restart the cave");
    EXPECT_NE(where(), (Where{1, 1, 0}));
    pressForAFrame({'r', 27});
    EXPECT_EQ(where(), (Where{1, 1, 0}));
    EXPECT_EQ(currentNotice(game), nullptr);
}

TEST_F(ControlsTest, AnyKeyGoesOnFromTheScreensThatSaySo) {
    useGameMenus();
    writeList("data/levels_easy.txt", {"ONE", "TWO"});
    loadLevelList("data/levels_easy.txt");
    game.givePlayer();
    startLevel(0);
    openMenu(MenuId::EndOfLevel);
    tap({'x', 53});  // at once: a key hit while still playing does not skip the screen
    runMenus();
    ASSERT_EQ(headMenuId(), MenuId::EndOfLevel);
    game.now += AnyKeyGrace;
    runMenus();
    tap({'x', 53});
    runMenus();
    EXPECT_EQ(game.menu, nullptr);
    EXPECT_EQ(game.levelIndex, 1);
}

TEST_F(ControlsTest, WithoutAPadNothingChanges) {
    startGamepads();
    EXPECT_EQ(gamepadCount(), 0);
    fakeTicks += PadWatchInterval + 1;
    watchGamepads();  // a look for new pads finds none and disturbs nothing
    EXPECT_EQ(gamepadCount(), 0);
    EXPECT_EQ(driveWith(Arrows), driveWith(FrenchWasd));
    stopGamepads();
}
