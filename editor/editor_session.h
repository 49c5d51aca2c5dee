// The editor's state while it runs: the page shown, MY CAVES, the cave being edited with
// its history and findings, the chosen cell and tool, and the text being typed.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "editor/cave_check.h"
#include "editor/edit_history.h"
#include "editor/editor_cave.h"
#include "editor/my_caves.h"
#include "editor/palette.h"

enum class EditorPage { MyCavesList, CopyChooser, ConfirmDelete, RestoreOffer, Draw, Palette, Settings };
enum class EditorTool { Brush, Line, Rectangle, Fill, Target };
constexpr int ShippedLevelSlots = 120;
constexpr int MessageSize = 49;  // what a line across the screen shows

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
    EditorTool tool = EditorTool::Brush;
    int anchorCol = -1, anchorRow = -1;  // first corner of a line or rectangle
    int teleporterCol = -1, teleporterRow = -1;  // chosen teleporter awaiting its target
    bool stroking = false;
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

    PaletteLayout palette = layOutPalette();

    // Editing actions, each one undo step.
    void beginChange();
    void changed();
    void applyTool(int col, int row, uint8_t byte);
    void finishShape(int col, int row, uint8_t byte);
    void pickTeleport(int col, int row);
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

    void openCave(int index);
    void newCave();
    void loadShippedLevels();
    void loadTunes();
};

const char* toolName(EditorTool tool);
