// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a menu file into a Menu record, the menu files by id, and freeing a chain.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "archive/file_functions.h"
#include "menu/menu.h"
#include "menu/menu_actions.h"

namespace {
struct MenuFileEntry {
    int id;
    const char* file;
};

constexpr const char* GameOverFile = "data/menu/gameover.mnu";

constexpr std::array<MenuFileEntry, 17> MenuFiles = {{
    {MenuId::Main, "data/menu/main.mnu"},
    {MenuId::Quit, "data/menu/quit.mnu"},
    {MenuId::PlayerChoice, "data/menu/player.mnu"},
    {MenuId::SelectScenario, "data/menu/selectscenario.mnu"},
    {MenuId::NewGame, "data/menu/newgame.mnu"},
    {MenuId::InGame, "data/menu/game.mnu"},
    {MenuId::EndOfLevel, "data/menu/endoflevel.mnu"},
    {MenuId::EndOfGame, "data/menu/endofgame.mnu"},
    {MenuId::TopTen, "data/menu/topten.mnu"},
    {MenuId::LevelCode, "data/menu/levelcode.mnu"},
    {MenuId::Help, "data/menu/help.mnu"},
    {MenuId::NewTopScore, "data/menu/newtopscore.mnu"},
    {MenuId::About, "data/menu/about.mnu"},
    {MenuId::SelectLevel, "data/menu/selectlevel.mnu"},
    {MenuId::Options, "data/menu/option.mnu"},
    {MenuId::Controls, "data/menu/controls.mnu"},
    {MenuId::GameHelp, "data/menu/gamehelp.mnu"},
}};

constexpr int KeywordSize = 16;
constexpr int NamePrefixLength = 5;  // "NAME" and the one blank after it
constexpr int NoCurrentItem = -1;

// The first blank-delimited word of a line, cut to what a keyword can be.
void firstWord(const char* line, char (&word)[KeywordSize]) {
    word[0] = '\0';
    std::sscanf(line, "%15s", word);
}

bool isItemIndex(int i) { return i >= 0 && i < MenuItemCount; }

// Positions and sizes far off the screen are as good as any there, and kept small enough
// that the sums drawing and hit tests make of them cannot overflow.
constexpr int32_t MenuCoordinateLimit = 100000;
int32_t bounded(int value) { return std::clamp(value, -MenuCoordinateLimit, MenuCoordinateLimit); }

struct MenuReader {
    Menu& menu;
    int current = NoCurrentItem;

    MenuItem* currentItem() { return isItemIndex(current) ? &menu.items[current] : nullptr; }

    void readButton(const char* line) {
        int index = 0, x = 0, y = 0, graphic = 0;
        int n = std::sscanf(line, "BUTTON %d %d %d %d", &index, &x, &y, &graphic);
        if (n < 1 || !isItemIndex(index)) return;  // the record holds ten items only
        MenuItem& item = menu.items[index];
        if (n >= 2) item.x = bounded(x);
        if (n >= 3) item.y = bounded(y);
        if (n >= 4) item.graphic = graphic;
        item.isButton = Selectable;
        current = index;
    }

    void readBackground(const char* line) {
        if (menu.backgroundCount >= MenuBackgroundCount) return;
        MenuBackground b;
        if (std::sscanf(line, "BACKGROUND %d %d %d %d %d", &b.animation, &b.x, &b.y, &b.extra1, &b.extra2) < 1) return;
        b.x = bounded(b.x);
        b.y = bounded(b.y);
        menu.backgrounds[menu.backgroundCount++] = b;
    }

    // The text runs from just after "NAME " to the line's last character, which is
    // meant to be its line feed; a line cut at the buffer loses its 79th character.
    void readName(const char* line) {
        MenuItem* item = currentItem();
        size_t length = std::strlen(line);
        if (!item || length <= NamePrefixLength + 1) return;
        size_t textLength = length - NamePrefixLength - 1;
        std::memcpy(item->text, line + NamePrefixLength, textLength);
        item->text[textLength] = '\0';
    }

    void readSize(const char* line) {
        MenuItem* item = currentItem();
        int w = 0, h = 0;
        int n = item ? std::sscanf(line, "SIZE %d %d", &w, &h) : 0;
        if (n >= 1) item->width = bounded(w);
        if (n >= 2) item->height = bounded(h);
    }

    void readValue(const char* line, const char* pattern, int32_t& field) {
        int value = 0;
        if (std::sscanf(line, pattern, &value) == 1) field = value;
    }

    void apply(const char* keyword, const char* line) {
        MenuItem* item = currentItem();
        if (std::strcmp(keyword, "MENU") == 0) readValue(line, "MENU %d", menu.id);
        else if (std::strcmp(keyword, "MENUTYPE") == 0) readValue(line, "MENUTYPE %d", menu.type);
        else if (std::strcmp(keyword, "POSITION") == 0) {
            int x = 0, y = 0;
            int n = std::sscanf(line, "POSITION %d %d", &x, &y);
            if (n >= 1) menu.x = bounded(x);
            if (n >= 2) menu.y = bounded(y);
        } else if (std::strcmp(keyword, "BACKGROUND") == 0) readBackground(line);
        else if (std::strcmp(keyword, "BUTTON") == 0) readButton(line);
        else if (std::strcmp(keyword, "SIZE") == 0) readSize(line);
        else if (std::strcmp(keyword, "NAME") == 0) readName(line);
        else if (std::strcmp(keyword, "ACTIVE") == 0 && item) readValue(line, "ACTIVE %d", item->active);
        else if (std::strcmp(keyword, "FONT") == 0 && item) readValue(line, "FONT %d", item->font);
        // SELECTED is allowed but the first selection is always computed after reading.
    }
};
}  // namespace

const char* menuFileFor(int id) {
    for (const MenuFileEntry& e : MenuFiles)
        if (e.id == id) return e.file;
    return GameOverFile;
}

void Menu::load(const char* path) {
    PackFile f = packOpen(path, "r");
    if (!f) {
        std::printf("ERROR: I cannot read menu file %s\n", path);
    } else {
        MenuReader reader{*this};
        char line[MenuLineSize];
        char keyword[KeywordSize];
        // The end of the file counts as END, so a file without one cannot loop.
        while (packGets(line, sizeof line, f)) {
            firstWord(line, keyword);
            if (std::strcmp(keyword, "END") == 0) break;
            reader.apply(keyword, line);
        }
        packClose(f);
    }
    selected = firstSelectable();
    prepareMenu(*this);
}

void Menu::releaseChain() {
    if (!next) return;
    next->releaseChain();
    delete next;
    next = nullptr;
}
