// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's state while it runs: the page shown, MY CAVES, the cave being edited with
// its history and findings, the chosen cell and tool, and the text being typed.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "editor/cave_check.h"
#include "editor/cave_region.h"
#include "editor/edit_history.h"
#include "editor/editor_cave.h"
#include "editor/my_caves.h"
#include "editor/palette.h"
#include "record/best_times.h"

enum class EditorPage { MyCavesList, CopyChooser, ImportChooser, ConfirmDelete, RestoreOffer, PackSettings, Draw, Palette,
                        Settings };
enum class EditorTool { Brush, Line, Rectangle, FilledBox, Fill, Target, Select };
constexpr int ShippedLevelSlots = 120;
constexpr int RecentElements = 6;
constexpr int MessageSize = 49;  // what a line across the screen shows
constexpr int ShareFileSlots = 64;
constexpr int ShareFileNameSize = 64;

struct ShippedLevel {
    std::array<char, LevelPathSize> file{};
    std::array<char, EditorTitleSize> title{};
};

struct EditorSession {
    EditorPage page = EditorPage::MyCavesList;
    MyCaves caves;
    int listCursor = 0;
    std::array<ShippedLevel, ShippedLevelSlots> shipped{};
    int shippedCount = 0;
    int shippedCursor = 0;
    std::string shareFolderPath;  // where EXPORT writes and IMPORT looks
    std::array<std::array<char, ShareFileNameSize>, ShareFileSlots> shareFiles{};
    int shareFileCount = 0;
    int shareCursor = 0;

    PackInfo packTyping;  // the pack's title and author while they are typed
    int packField = 0;    // 0 the title, 1 the author
    std::array<BestTime, MaxMyCaves> bestTimes{};  // of MY CAVES' entries, as PLAY shows them
    std::string timesOfList;  // the list text they were read for
    bool timesStale = true;   // read again when MY CAVES shows next

    EditorCave cave;
    int caveIndex = -1;  // entry of MY CAVES being edited
    std::unique_ptr<EditHistory> history = makeEditHistory();
    CaveFindings findings;
    bool dirty = false;        // changed since saved
    bool leaveWarned = false;  // Escape once said that changes are unsaved
    bool quitWarned = false;   // a request to quit once said that changes are unsaved
    bool autosaveStale = false;  // changed since the autosave was written
    bool previewStale = true;  // the drawn level must be read again
    std::string provenText;    // the cave text a test-play completed, until it is saved
    std::string provenKeys;    // and the keys that completed it

    int cursorCol = 1, cursorRow = 1;
    uint8_t chosen = '-';
    std::array<uint8_t, RecentElements> recent{};  // the elements last painted with, newest first; 0: none
    int recentStep = 0;                             // how far 0 has stepped back through them
    EditorTool tool = EditorTool::Brush;
    int anchorCol = -1, anchorRow = -1;  // first corner of a line or rectangle
    int selCol0 = -1, selRow0 = -1, selCol1 = -1, selRow1 = -1;  // the selected rectangle's corners
    bool selectingCorner = false;  // the second corner still follows the cursor
    CaveRegion clipboard;          // kept from cave to cave
    int teleporterCol = -1, teleporterRow = -1;  // chosen teleporter awaiting its target
    bool stroking = false;
    bool typingWord = false;  // letters typed into a text since its last undo step
    bool showFindings = false;
    int findingsFirst = 0;  // the first finding the list shows
    int settingsField = 0;
    std::array<char, HelpTextSize> helpTyping{};
    int helpIcon = 70;
    std::array<std::array<char, MusicNameSize>, 32> tunes{};
    int tuneCount = 0;

    std::array<char, MessageSize> message{};
    uint32_t messageUntil = 0;
    bool leave = false;
    int playIndex = -1;  // a cave of MY CAVES to start in the game on leaving
    bool watchOnLeave = false;  // and its best run watched rather than played

    PaletteLayout palette = layOutPalette();

    // Editing actions, each one undo step.
    void beginChange();
    void changed();
    void applyTool(int col, int row, uint8_t byte);
    void finishShape(int col, int row, uint8_t byte);
    void pickTeleport(int col, int row);
    bool hasSelection() const { return selCol0 >= 0; }
    void clearSelection() { selCol0 = selRow0 = selCol1 = selRow1 = -1; selectingCorner = false; }
    void copySelection();
    void cutSelection();
    // The clipboard with its top left corner on the cursor, selected after; one undo step.
    void pasteAtCursor();
    // The selection mirrored or turned in place (its top left corner stays); one undo step.
    void transformSelection(CaveRegion (*transform)(const CaveRegion&));
    void moveSelection(int dc, int dr);
    // The eyedropper: the cell's element becomes the chosen one.
    void pickElement(int col, int row);
    // The element just painted with goes to the front of the recent ones.
    void rememberElement(uint8_t byte);
    // Key 0: back through the recently painted elements, one further at each press.
    void stepRecentElement();
    // A setting changed from `before`; a letter typed into a text joins the word it goes on,
    // which is one undo step.
    void settingChanged(const EditorCave& before, bool letter);
    void undo();
    void redo();
    void recheck();
    bool save();
    void say(const char* text);
    // Writes the autosave when the cave changed since the last one.
    void keepAutosave();
    // The changes are given up: the cave counts as saved and the autosave goes.
    void discardChanges();
    // At the start: an autosave left by a crash or a kill is offered for restoring.
    void offerRestore();
    void restoreAutosave();
    // What a test-play plays: the cave file's own bytes while nothing is changed, else the
    // cave as it would be saved.
    std::string testPlayText() const;
    // A test-play completed `played` with `keys`: proven now if that is the file as it
    // stands, else on saving exactly that. The cave file itself is never written here.
    void testPlayCompleted(const std::string& played, const std::string& keys);

    // The best runs of MY CAVES read again, once the list has changed or the page is shown
    // anew (a save may have outdated one); the page shows each beside its cave.
    void refreshBestTimes();
    // The cursor's best run is watched in the game, as PLAY's WATCH does, on leaving.
    void watchBestRun();
    // The pack's title and author as typed, written into the list.
    void savePack();

    void openCave(int index);
    void newCave();
    void loadShippedLevels();
    void loadTunes();
    // The shared cave files of the share folder, by name.
    void loadShareFiles();
    void exportCave(int index);
    void importShareFile(int file);
};

const char* toolName(EditorTool tool);
