// Driving the open menus: the selection functions, keyboard and mouse navigation,
// the level-selection cursor, and the chain closed or replaced by the head's result.
#include "menu/menu_control.h"

#include <cstdint>

#include "app/game_state.h"
#include "app/input.h"
#include "app/keys.h"
#include "app/test_events.h"
#include "gfx/animation.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_controls.h"
#include "record/record_screens.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

MenuControl menuControl;

namespace {
constexpr int LevelStartItem = 3;  // the level-selection item that plays the level under the cursor
constexpr int WatchItem = 4;
constexpr int BestTimesItem = 5;
constexpr int GameOverRewindItem = 4;

bool held(int key) { return game.keys[key] != 0; }

int64_t clockNow() { return static_cast<int64_t>(game.now); }

bool navigationAllowed() { return menuControl.deadline < clockNow(); }

void stepSelection(Menu& menu, int newSelection) {
    menu.selected = newSelection;
    testEvent("select %d %d", menu.id, newSelection);
    playSample(Sample::MenuClick);
    menuControl.deadline = static_cast<int32_t>(clockNow() + NavigationWait);
}

// A key pressed anew steps at once; a held one repeats once per deadline. Without the
// first rule a quick second tap inside the 160 ms was lost.
void navigateWithKeys(Menu& menu) {
    // A closed menu may have set the clock back behind a deadline set before.
    if (menuControl.deadline > clockNow() + NavigationWait) menuControl.deadline = 0;
    bool back = held(Key::Up) || held(Key::Left);
    bool forward = held(Key::Down) || held(Key::Right);
    // Anew: down now and up before, or pressed again since (a release and a new press
    // inside one poll never show the key up).
    uint32_t backPresses = pressesOf(Key::Up) + pressesOf(Key::Left);
    uint32_t forwardPresses = pressesOf(Key::Down) + pressesOf(Key::Right);
    bool backAnew = back && (!menuControl.backHeld || backPresses != menuControl.backPresses);
    bool forwardAnew = forward && (!menuControl.forwardHeld || forwardPresses != menuControl.forwardPresses);
    menuControl.backHeld = back;
    menuControl.forwardHeld = forward;
    menuControl.backPresses = backPresses;
    menuControl.forwardPresses = forwardPresses;
    if (back && (backAnew || navigationAllowed()))
        stepSelection(menu, menu.prevSelectable());
    else if (forward && (forwardAnew || navigationAllowed()))
        stepSelection(menu, menu.nextSelectable());
}

// The hit box of an item: its SIZE, or the size of its picture without one.
void itemBox(const Menu& menu, const MenuItem& item, int& left, int& top, int& right, int& bottom) {
    left = menu.x + item.x;
    top = menu.y + item.y;
    int w = item.width, h = item.height;
    if (w == 0) {
        bool known = isAnimationNumber(item.graphic);
        w = known ? animations[item.graphic].width : 0;
        h = known ? animations[item.graphic].height : 0;
    }
    right = left + w;
    bottom = top + h;
}

bool pointerMoved() {
    if (game.mouseX == menuControl.lastMouseX && game.mouseY == menuControl.lastMouseY) return false;
    menuControl.lastMouseX = game.mouseX;
    menuControl.lastMouseY = game.mouseY;
    return true;
}

// The pointer only selects when it moves, so keys can move the selection away from it.
void hoverWithPointer(Menu& menu) {
    if (!pointerMoved() || menu.type == PointerIgnoredType) return;
    for (int i = FirstSelectableItem; i <= LastItem; ++i) {
        const MenuItem& item = menu.items[i];
        if (item.graphic < 0) continue;
        int left, top, right, bottom;
        itemBox(menu, item, left, top, right, bottom);
        bool hit = left < game.mouseX && game.mouseX < right && top < game.mouseY && game.mouseY < bottom;
        if (!hit) continue;
        if (menu.selected != i) {
            playSample(Sample::MenuClick);
            menu.selected = i;
            testEvent("select %d %d", menu.id, i);
        }
        return;
    }
}

void cursorMoved(Menu& menu) {
    menu.selected = LevelStartItem;
    waitMs(NavigationWait);
}

void moveLevelCursor(Menu& menu) {
    int32_t& cursor = levelList.cursor;
    int32_t last = game.levelCount - 1;
    if (held(Key::Up)) {
        ++cursor;
        cursorMoved(menu);
    }
    if (held(Key::Down)) {
        --cursor;
        cursorMoved(menu);
    }
    if (held(Key::PageUp)) {
        cursor = cursor + LevelPageStep > last ? last : cursor + LevelPageStep;
        cursorMoved(menu);
    }
    if (held(Key::PageDown)) {
        cursor = cursor - LevelPageStep < 0 ? 0 : cursor - LevelPageStep;
        cursorMoved(menu);
    }
    // Up and Down wrap around the list; the page keys stop at its ends.
    if (cursor < 0) cursor = last;
    if (cursor > last) cursor = 0;
}

// The best-times screen turns its pages of ten with the arrow and page keys.
void turnBestTimesPages() {
    int pages = 0;
    if (held(Key::Down) || held(Key::PageDown)) pages = +1;
    if (held(Key::Up) || held(Key::PageUp)) pages = -1;
    if (pages == 0) return;
    turnBestTimesPage(pages);
    waitMs(NavigationWait);
}

// The chain (or the cave, for an empty chain) the help page was opened over.
struct Suspended {
    bool active = false;
    Menu* chain = nullptr;
    uint32_t now = 0;        // the game clock when the help page opened
    uint32_t savedTick = 0;  // what the chain's own return to play will restore
};
Suspended suspended;

// A key pressed since the head menu opened, past the grace time.
bool newKeyPressed() {
    if (game.now - menuControl.savedTick < AnyKeyGrace) menuControl.pressesAtOpen = keyPressCount();
    return keyPressCount() != menuControl.pressesAtOpen;
}

// Keys that choose an item at once: in the level selection V watches the best run and T
// shows the best times; on the game-over screen Backspace rewinds, as it does in play.
int itemKeys(Menu& menu) {
    constexpr struct {
        int menuId;
        int key;
        int item;
    } ItemKeys[] = {{MenuId::SelectLevel, Key::V, WatchItem},
                    {MenuId::SelectLevel, Key::T, BestTimesItem},
                    {MenuId::GameOver, Key::Backspace, GameOverRewindItem}};
    for (const auto& k : ItemKeys) {
        if (menu.id != k.menuId || !held(k.key)) continue;
        game.keys[k.key] = 0;
        menu.selected = k.item;
        return menu.act();
    }
    return MenuResult::Stay;
}

// A click or a key press acts once: a key still held must not act again on the menu the
// action opened (one long press ran through five screens), nor, once the chain is closed,
// open the in-game menu over the cave.
int actOnce(Menu& menu) {
    game.mouseLeftDown = 0;
    int result = menu.act();
    game.keys[Key::Return] = 0;
    game.keys[Key::Escape] = 0;
    return result;
}

void freeChain() {
    if (!game.menu) return;
    game.menu->releaseChain();
    delete game.menu;
    game.menu = nullptr;
}

// The help page closes: the chain behind it takes input again, or the cave runs on from
// the moment the page opened, as if no time had passed.
void bringBackSuspended() {
    freeChain();
    game.menu = suspended.chain;
    menuControl.savedTick = suspended.savedTick;
    restartClock();
    if (suspended.active) game.now = suspended.now;
    menuControl.pressesAtOpen = keyPressCount();
    suspended = Suspended{};
    game.keys[Key::Escape] = 0;  // the Escape that closed the page must not open the game menu
}
}  // namespace

bool Menu::isSelectable(int index) const {
    return index >= FirstSelectableItem && index <= LastItem && items[index].isButton != NotSelectable;
}

int Menu::firstSelectable() const {
    for (int i = FirstSelectableItem; i <= LastItem; ++i)
        if (isSelectable(i)) return i;
    return 0;
}

int Menu::lastSelectable() const {
    for (int i = LastItem; i >= FirstSelectableItem; --i)
        if (isSelectable(i)) return i;
    return 0;
}

int Menu::nextSelectable() const {
    for (int i = selected + 1; i <= LastItem; ++i)
        if (isSelectable(i)) return i;
    return firstSelectable();
}

int Menu::prevSelectable() const {
    for (int i = selected - 1; i >= FirstSelectableItem; --i)
        if (isSelectable(i)) return i;
    return lastSelectable();
}

bool continuesOnAnyKey(int menuId) {
    return menuId == MenuId::EndOfLevel || menuId == MenuId::EndOfGame || menuId == MenuId::GameHelp ||
           menuId == MenuId::NewTopScore;
}

int Menu::update() {
    if (id == MenuId::Controls) showControlTexts(*this);  // a capture may have changed a key
    if (keyCaptureActive()) {  // the controls page waits for a key: nothing else acts
        game.mouseLeftDown = 0;
        return MenuResult::Stay;
    }
    if (continuesOnAnyKey(id) && newKeyPressed()) return actOnce(*this);
    navigateWithKeys(*this);
    hoverWithPointer(*this);
    if (id == MenuId::SelectLevel) moveLevelCursor(*this);
    int result = itemKeys(*this);
    if (result != MenuResult::Stay) return result;
    if (id == MenuId::TopTen) turnBestTimesPages();
    if (game.mouseLeftDown || held(Key::Escape) || held(Key::Return)) return actOnce(*this);
    return MenuResult::Stay;
}

void openMenu(int id) {
    menuControl.savedTick = game.now;
    Menu* menu = new Menu();
    menu->id = id;
    menu->load(menuFileFor(id));
    menu->id = id;
    testEvent("menu %d", id);
    // New menus wait at the tail: only the first one opened takes input.
    if (!game.menu) menuControl.pressesAtOpen = keyPressCount();
    Menu** tail = &game.menu;
    while (*tail) tail = &(*tail)->next;
    *tail = menu;
}

void runMenus() {
    if (!game.menu) return;
    int result = game.menu->update();
    if (result == MenuResult::CloseAll) {
        freeChain();
        restartClock();
        game.now = menuControl.savedTick;
    } else if (result == MenuResult::Back) {
        bringBackSuspended();
    } else if (result >= 1) {
        freeChain();
        openMenu(result);
    }
}

void closeAllMenus() {
    freeChain();
    if (suspended.chain) {
        suspended.chain->releaseChain();
        delete suspended.chain;
    }
    suspended = Suspended{};
}

void openHelpOver() {
    if (headMenuId() == MenuId::Help) return;
    if (suspended.active) freeChain();  // help is already waiting to return somewhere
    else suspended = Suspended{true, game.menu, game.now, menuControl.savedTick};
    game.menu = nullptr;
    openMenu(MenuId::Help);
}

int headMenuId() { return game.menu ? game.menu->id : 0; }
