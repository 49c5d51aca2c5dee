// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the open menus: the selection functions, keyboard and mouse navigation,
// the level-selection cursor, and the chain closed or replaced by the head's result.
#include "menu/menu_control.h"

#include <cstdint>

#include "gfx/animation.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_controls.h"
#include "menu/menu_options.h"
#include "menu/menu_screens.h"
#include "menu/record_screens.h"
#include "play/game_state.h"
#include "play/input.h"
#include "play/keys.h"
#include "play/test_events.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

MenuControl menuControl;

namespace {
constexpr int LevelStartItem = 3;  // the level-selection item that plays the level under the cursor
constexpr int WatchItem = 4;
constexpr int BestTimesItem = 5;
constexpr int GameOverRewindItem = 4;

bool held(int key) { return menuKeyDown(key); }

// The head menu takes over: what is down now belongs to what came before.
void ignoreKeysHeldNow() {
    for (int k = 0; k < KeyTableSize; ++k) {
        menuControl.heldAtOpen[k] = game.keys[k];
        menuControl.pressesAtOpenOf[k] = pressesOf(k);
    }
}

void forgetReleasedKeys() {
    for (int k = 0; k < KeyTableSize; ++k) {
        if (menuControl.heldAtOpen[k] && (!game.keys[k] || pressesOf(k) != menuControl.pressesAtOpenOf[k]))
            menuControl.heldAtOpen[k] = 0;
    }
}

int64_t clockNow() { return static_cast<int64_t>(game.now); }

bool navigationAllowed() { return menuControl.deadline < clockNow(); }

void stepSelection(Menu& menu, int newSelection) {
    menu.selected = newSelection;
    testEvent("select %d %d", menu.id, newSelection);
    playSample(Sample::MenuClick);
    menuControl.deadline = static_cast<int32_t>(clockNow() + NavigationWait);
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

// Where an item sits, for stepping through the picture: its box's centre and half height.
struct ItemSpot {
    int x, y, halfHeight;
};

ItemSpot spotOf(const Menu& menu, int index) {
    int left, top, right, bottom;
    itemBox(menu, menu.items[index], left, top, right, bottom);
    return {(left + right) / 2, (top + bottom) / 2, (bottom - top) / 2};
}

// Two items share a row when their centres lie closer than half the lower one's height.
bool sameRow(const ItemSpot& a, const ItemSpot& b) {
    int d = a.y > b.y ? a.y - b.y : b.y - a.y;
    int half = a.halfHeight < b.halfHeight ? a.halfHeight : b.halfHeight;
    return d < (half > 0 ? half : 1);
}

// Whether two selectable items stand side by side (across) or on different rows.
bool anyPairApart(const Menu& menu, bool across) {
    for (int i = FirstSelectableItem; i <= LastItem; ++i) {
        for (int j = i + 1; j <= LastItem; ++j) {
            if (!menu.isSelectable(i) || !menu.isSelectable(j)) continue;
            ItemSpot a = spotOf(menu, i), b = spotOf(menu, j);
            if (across ? sameRow(a, b) && a.x != b.x : !sameRow(a, b)) return true;
        }
    }
    return false;
}

constexpr long AlongWeight = 4096;  // distance along the arrow counts before distance aside

// The item an arrow leads to in the picture: the nearest one that way (along the row for
// Left and Right, on another row for Up and Down), or, at the edge, the farthest one the
// other way. A menu whose items all stand in one column (or one row) steps in file order
// with the arrows across it, as a list does. 0 when the arrow leads nowhere.
int itemTowards(const Menu& menu, int dx, int dy) {
    int from = menu.selected;
    bool across = dx != 0;
    if (!menu.isSelectable(from) || !anyPairApart(menu, across))
        return dx + dy < 0 ? menu.prevSelectable() : menu.nextSelectable();
    ItemSpot o = spotOf(menu, from);
    int nearest = 0, farthest = 0;
    long nearestScore = 0, farthestScore = 0;
    for (int i = FirstSelectableItem; i <= LastItem; ++i) {
        if (i == from || !menu.isSelectable(i)) continue;
        ItemSpot c = spotOf(menu, i);
        if (sameRow(o, c) != across) continue;
        int along = across ? (c.x - o.x) * dx : (c.y - o.y) * dy;
        int aside = across ? c.y - o.y : c.x - o.x;
        if (aside < 0) aside = -aside;
        if (along > 0) {
            long score = along * AlongWeight + aside;
            if (!nearest || score < nearestScore) nearest = i, nearestScore = score;
        } else if (along < 0) {
            long score = -along * AlongWeight - aside;
            if (!farthest || score > farthestScore) farthest = i, farthestScore = score;
        }
    }
    return nearest ? nearest : farthest;
}

// Left and Right on a volume row of the options turn the volume down and up.
bool changeVolumeAcross(Menu& menu, int dx) {
    bool volumeRow = menu.selected == OptionItem::VolumeUp || menu.selected == OptionItem::VolumeDown;
    if (menu.id != MenuId::Options || !volumeRow || dx == 0) return false;
    menu.selected = dx > 0 ? OptionItem::VolumeUp : OptionItem::VolumeDown;
    confirmOption(menu);
    menuControl.deadline = static_cast<int32_t>(clockNow() + NavigationWait);
    return true;
}

// A key pressed anew steps at once; a held one repeats once per deadline. Without the
// first rule a quick second tap inside the 160 ms was lost.
void navigateWithKeys(Menu& menu) {
    // A closed menu may have set the clock back behind a deadline set before.
    if (menuControl.deadline > clockNow() + NavigationWait) menuControl.deadline = 0;
    constexpr struct {
        int key, dx, dy;
    } Arrows[] = {{Key::Up, 0, -1}, {Key::Left, -1, 0}, {Key::Down, 0, 1}, {Key::Right, 1, 0}};
    // In the level selection Up and Down move the list's cursor instead.
    bool listTakesUpDown = menu.id == MenuId::SelectLevel;
    int step = -1;
    for (int a = 0; a < 4; ++a) {
        int key = Arrows[a].key;
        bool down = held(key) && !(listTakesUpDown && Arrows[a].dy != 0);
        // Anew: down now and up before, or pressed again since (a release and a new press
        // inside one poll never show the key up).
        bool anew = down && (!menuControl.arrowHeld[a] || pressesOf(key) != menuControl.arrowPresses[a]);
        menuControl.arrowHeld[a] = down;
        menuControl.arrowPresses[a] = pressesOf(key);
        if (step < 0 && down && (anew || navigationAllowed())) step = a;
    }
    if (step < 0) return;
    if (changeVolumeAcross(menu, Arrows[step].dx)) return;
    int to = itemTowards(menu, Arrows[step].dx, Arrows[step].dy);
    stepSelection(menu, to ? to : menu.selected);
}

// The first position the game hears of is where the pointer happened to rest when the
// window appeared: it selects nothing (the first Return would open what lay under it).
bool pointerMoved() {
    if (game.mouseX == menuControl.lastMouseX && game.mouseY == menuControl.lastMouseY) return false;
    menuControl.lastMouseX = game.mouseX;
    menuControl.lastMouseY = game.mouseY;
    bool placing = !menuControl.pointerPlaced;
    menuControl.pointerPlaced = true;
    return !placing;
}

// The selectable item under the pointer (strictly inside its box), or 0.
int itemUnderPointer(const Menu& menu) {
    for (int i = FirstSelectableItem; i <= LastItem; ++i) {
        const MenuItem& item = menu.items[i];
        if (item.graphic < 0 || !menu.isSelectable(i)) continue;
        int left, top, right, bottom;
        itemBox(menu, item, left, top, right, bottom);
        if (left < game.mouseX && game.mouseX < right && top < game.mouseY && game.mouseY < bottom) return i;
    }
    return 0;
}

// The listed level drawn under the pointer in the level selection, or -1.
int levelUnderPointer(const Menu& menu) {
    if (menu.id != MenuId::SelectLevel) return -1;
    int row = levelRowAt(game.mouseX, game.mouseY);
    int entry = row < 0 ? -1 : levelShownAtRow(row);
    return isListedLevel(entry) ? entry : -1;
}

void selectItem(Menu& menu, int item) {
    if (menu.selected == item) return;
    playSample(Sample::MenuClick);
    menu.selected = item;
    testEvent("select %d %d", menu.id, item);
}

// The pointer on a level row puts the cursor there; the rows keep still under it.
void pointAtLevel(Menu& menu, int entry) {
    if (levelList.cursor == entry) return;
    if (levelList.shownAround < 0) levelList.shownAround = levelList.cursor;
    levelList.cursor = entry;
    playSample(Sample::MenuClick);
    menu.selected = LevelStartItem;
    testEvent("cursor %d", entry);
}

// The pointer only selects when it moves, so keys can move the selection away from it.
void hoverWithPointer(Menu& menu) {
    if (!pointerMoved() || menu.type == PointerIgnoredType) return;
    if (int item = itemUnderPointer(menu)) {
        selectItem(menu, item);
        return;
    }
    int entry = levelUnderPointer(menu);
    if (entry >= 0) pointAtLevel(menu, entry);
}

void cursorMoved(Menu& menu) {
    menu.selected = LevelStartItem;
    levelList.shownAround = -1;
    waitMs(NavigationWait);
}

void moveLevelCursor(Menu& menu) {
    int32_t& cursor = levelList.cursor;
    int32_t last = levelList.count - 1;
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

// The wheel scrolls the lists: the level selection's by one level a notch (up is up the
// list, as the Up key), the best times by a page, stopping at the ends.
void scrollWithWheel(Menu& menu) {
    int steps = takeWheelSteps();
    if (steps == 0) return;
    if (menu.id == MenuId::TopTen) turnBestTimesPage(-steps);
    if (menu.id != MenuId::SelectLevel || levelList.count <= 0) return;
    int32_t cursor = levelList.cursor + steps;
    if (cursor < 0) cursor = 0;
    if (cursor > levelList.count - 1) cursor = levelList.count - 1;
    levelList.cursor = cursor;
    levelList.shownAround = -1;
    menu.selected = LevelStartItem;
    testEvent("cursor %d", cursor);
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

// A click acts on what lies under the pointer: an item, or in the level selection a level
// row (played at once). A click on empty space or on a frame does nothing; the screens
// that go on at any key go on at any click too.
int actOnClick(Menu& menu) {
    if (continuesOnAnyKey(menu.id)) return actOnce(menu);
    if (int item = itemUnderPointer(menu)) {
        menu.selected = item;
        return actOnce(menu);
    }
    int entry = levelUnderPointer(menu);
    game.mouseLeftDown = 0;
    if (entry < 0) return MenuResult::Stay;
    levelList.cursor = entry;
    menu.selected = LevelStartItem;
    return actOnce(menu);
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
    ignoreKeysHeldNow();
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

bool menuKeyDown(int key) {
    if (key < 0 || key >= KeyTableSize) return false;
    return game.keys[key] != 0 && !menuControl.heldAtOpen[key];
}

int Menu::update() {
    forgetReleasedKeys();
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
    scrollWithWheel(*this);
    if (game.mouseLeftDown) return actOnClick(*this);
    if (held(Key::Escape) || held(Key::Return)) return actOnce(*this);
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
    if (!game.menu) {
        menuControl.pressesAtOpen = keyPressCount();
        ignoreKeysHeldNow();
        takeWheelSteps();  // turned over the cave or another screen
    }
    Menu** tail = &game.menu;
    while (*tail) tail = &(*tail)->next;
    *tail = menu;
}

void runMenus() {
    if (!game.menu) return;
    applyMenuResult(game.menu->update());
}

void applyMenuResult(int result) {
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
