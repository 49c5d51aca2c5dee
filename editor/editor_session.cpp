// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's actions on its state: painting with the chosen tool, undo and redo,
// checking, saving with its proof, opening caves and finding the shipped levels and tunes.
#include "editor/editor_session.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/file_functions.h"
#include "editor/cave_share.h"
#include "menu/level_list.h"
#include "play/game_state.h"
#include "play/notice.h"
#include "play/test_events.h"

namespace {
// Added to game.now by say, so a message said at 10000 ms stays until 12500 ms.
constexpr uint32_t MessageShownFor = 2500;  // ms
constexpr const char* MusicFolder = "data/music";
constexpr const char* MusicSuffix = ".mid";
constexpr int ShippedPacks = 6;
constexpr long MaxTitleRead = 64 * 1024;

// The first line of a shipped level, so the copy chooser can name it.
void readTitle(ShippedLevel& level) {
    std::vector<uint8_t> bytes = readWholeFile(level.file.data(), MaxTitleRead);
    size_t length = 0;
    // Stops at the first line end, zero byte or end of the data, and one short of the title's size
    // so the terminator fits. A file with no bytes gives an empty title.
    while (length < bytes.size() && length + 1 < level.title.size() && bytes[length] != '\n' && bytes[length] != '\r' &&
           bytes[length] != 0)
        ++length;
    std::memcpy(level.title.data(), bytes.data(), length);
    level.title[length] = '\0';
}
}  // namespace

const char* toolName(EditorTool tool) {
    switch (tool) {
    case EditorTool::Brush: return "BRUSH";
    case EditorTool::Line: return "LINE";
    case EditorTool::Rectangle: return "BOX";
    case EditorTool::FilledBox: return "FBOX";
    case EditorTool::Select: return "SEL";
    case EditorTool::Fill: return "FILL";
    case EditorTool::Target: return "TARGET";
    }
    return "";
}

// Records the cave as it stands, so it has to run before the edit it covers; changed() follows
// once the edit is done.
void EditorSession::beginChange() { history->record(cave); }

// Runs after every edit of the cave. Besides marking it unsaved, it lets keepAutosave write again,
// and it rechecks last so that the findings belong to the edited cave.
void EditorSession::changed() {
    dirty = true;
    leaveWarned = false;
    quitWarned = false;
    autosaveStale = true;
    previewStale = true;
    recheck();
}

void EditorSession::recheck() { findings = checkCave(cave); }

// Returns nothing, so callers write "return say(...)" to show a message and leave in one
// statement. A new message replaces the old text and its end time.
void EditorSession::say(const char* text) {
    // Cut to what the message line holds.
    if (std::snprintf(message.data(), message.size(), "%s", text) < 0) message[0] = '\0';
    messageUntil = game.now + MessageShownFor;
}

// Brush and fill act at once; a line or a rectangle takes its first corner here and is
// drawn by finishShape; the target tool picks a teleporter, then its target.
void EditorSession::applyTool(int col, int row, uint8_t byte) {
    if (!insideGrid(col, row)) return;
    // Done before the switch, so an element counts as recent even when the cell already holds it
    // or the click just sets a first corner.
    if (tool != EditorTool::Select && tool != EditorTool::Target) rememberElement(byte);
    switch (tool) {
    case EditorTool::Brush:
        // Painting a cell with what it already holds adds no undo step and leaves the cave
        // unmarked.
        if (cave.at(col, row) == byte) return;
        // While a stroke is in progress its cells add no steps of their own here, so one undo can
        // take back more than one cell.
        if (!stroking) beginChange();
        cave.paint(col, row, byte);
        changed();
        return;
    case EditorTool::Fill:
        if (cave.at(col, row) == byte) return;
        beginChange();
        cave.fill(col, row, byte);
        changed();
        return;
    case EditorTool::Select:
        // The first click puts both corners on the same cell and the second moves one of them. The
        // corners are stored in click order, so code that needs the left or top edge takes the
        // smaller of the two.
        if (!selectingCorner) {
            selCol0 = selCol1 = col;
            selRow0 = selRow1 = row;
            selectingCorner = true;
        } else {
            selCol1 = col;
            selRow1 = row;
            selectingCorner = false;
        }
        return;
    case EditorTool::Line:
    case EditorTool::Rectangle:
    case EditorTool::FilledBox:
        // A negative anchorCol means that no first corner is set; the row is not looked at.
        if (anchorCol < 0) {
            anchorCol = col;
            anchorRow = row;
        } else {
            finishShape(col, row, byte);
        }
        return;
    case EditorTool::Target: pickTeleport(col, row); return;
    }
}

void EditorSession::finishShape(int col, int row, uint8_t byte) {
    // An end corner outside the grid leaves the anchor in place, so the shape can still be
    // finished with another cell.
    if (anchorCol < 0 || !insideGrid(col, row)) return;
    beginChange();
    // A filled box is drawn as one line per row, in whichever order its corners were given:
    // corners (5, 7) and (2, 3) give the five rows 3 to 7, each from column 5 to column 2.
    if (tool == EditorTool::Line) cave.paintLine(anchorCol, anchorRow, col, row, byte);
    else if (tool == EditorTool::FilledBox)
        for (int r = std::min(anchorRow, row); r <= std::max(anchorRow, row); ++r)
            cave.paintLine(anchorCol, r, col, r, byte);
    else cave.paintRectangle(anchorCol, anchorRow, col, row, byte);
    anchorCol = anchorRow = -1;
    changed();
}

void EditorSession::copySelection() {
    if (!hasSelection()) return say("SELECT A REGION FIRST (M)");
    clipboard = copyRegion(cave, selCol0, selRow0, selCol1, selRow1);
    testEvent("region-copied %d %d", clipboard.cols, clipboard.rows);
    say("COPIED: CTRL+V PASTES AT THE CURSOR");
}

void EditorSession::cutSelection() {
    if (!hasSelection()) return say("SELECT A REGION FIRST (M)");
    // The copy has to be taken before clearRegion empties the cells. The undo step holds the cave
    // with the region still in it.
    clipboard = copyRegion(cave, selCol0, selRow0, selCol1, selRow1);
    beginChange();
    clearRegion(cave, selCol0, selRow0, selCol1, selRow1);
    changed();
}

void EditorSession::pasteAtCursor() {
    if (clipboard.empty()) return say("NOTHING COPIED YET");
    beginChange();
    pasteRegion(cave, clipboard, cursorCol, cursorRow);
    // The selection moves onto the pasted cells, so they can be moved or turned at once. It is cut
    // at the grid's edge: five columns pasted at GridColumns - 2 select just the last two.
    selCol0 = cursorCol;
    selRow0 = cursorRow;
    selCol1 = std::min(GridColumns - 1, cursorCol + clipboard.cols - 1);
    selRow1 = std::min(GridRows - 1, cursorRow + clipboard.rows - 1);
    selectingCorner = false;
    changed();
    testEvent("region-pasted %d %d", cursorCol, cursorRow);
}

void EditorSession::transformSelection(CaveRegion (*transform)(const CaveRegion&)) {
    if (!hasSelection()) return say("SELECT A REGION FIRST (M)");
    // The transform works on a copy and may return other dimensions. A region 4 wide and 2 high at
    // (10, 5) that comes back 2 wide and 4 high is then selected as columns 10 to 11 and rows 5 to
    // 8.
    CaveRegion turned = transform(copyRegion(cave, selCol0, selRow0, selCol1, selRow1));
    int left = std::min(selCol0, selCol1), top = std::min(selRow0, selRow1);
    beginChange();
    clearRegion(cave, selCol0, selRow0, selCol1, selRow1);
    pasteRegion(cave, turned, left, top);
    selCol0 = left;
    selRow0 = top;
    selCol1 = std::min(GridColumns - 1, left + turned.cols - 1);
    selRow1 = std::min(GridRows - 1, top + turned.rows - 1);
    changed();
}

void EditorSession::moveSelection(int dc, int dr) {
    if (!hasSelection()) return;
    int left = std::min(selCol0, selCol1) + dc, top = std::min(selRow0, selRow1) + dr;
    int right = std::max(selCol0, selCol1) + dc, bottom = std::max(selRow0, selRow1) + dr;
    // The move is dropped whole when either corner would leave the grid, so no cells are lost at
    // the edge: columns 3 to 6 moved by -4 would start at -1, and nothing happens.
    if (!insideGrid(left, top) || !insideGrid(right, bottom)) return;
    // The old and new places may overlap, so the cells are lifted out before the old place is
    // cleared and the new one written.
    CaveRegion moving = copyRegion(cave, selCol0, selRow0, selCol1, selRow1);
    beginChange();
    clearRegion(cave, selCol0, selRow0, selCol1, selRow1);
    pasteRegion(cave, moving, left, top);
    selCol0 = left;
    selRow0 = top;
    selCol1 = right;
    selRow1 = bottom;
    changed();
}

void EditorSession::pickElement(int col, int row) {
    if (!insideGrid(col, row)) return;
    if (paletteIndexOf(cave.at(col, row)) < 0) return say("THAT CELL IS NO ELEMENT OF THE PALETTE");
    chosen = cave.at(col, row);
}

// Keeps recent ordered from the latest element to the oldest, without duplicates. With A B C D,
// painting C gives C A B D, while painting a new E drops D and gives E A B C.
void EditorSession::rememberElement(uint8_t byte) {
    recentStep = 0;
    if (recent[0] == byte) return;
    auto at = std::find(recent.begin(), recent.end(), byte);
    // An element not in the list takes the last place, which the rotation brings to the front to
    // be overwritten.
    if (at == recent.end()) at = recent.end() - 1;
    std::rotate(recent.begin(), at, at + 1);  // the element moves to the front, the rest down
    recent[0] = byte;
}

void EditorSession::stepRecentElement() {
    // Zero marks an unused place in recent.
    int known = static_cast<int>(std::count_if(recent.begin(), recent.end(), [](uint8_t b) { return b != 0; }));
    if (known < 2) return say("NO OTHER ELEMENT PAINTED YET");
    // Cycles through places 1 to known - 1, leaving out place 0, the element painted last. With
    // four known the steps run 1, 2, 3, 1. The list keeps its order until something is painted,
    // which also sets the step back to 0.
    recentStep = recentStep % (known - 1) + 1;
    chosen = recent[recentStep];
}

void EditorSession::pickTeleport(int col, int row) {
    // A negative teleporterCol means the first click is still to come. That click changes nothing
    // in the cave, so the undo step is recorded at the second.
    if (teleporterCol < 0) {
        if (cave.at(col, row) != TeleporterChar) return say("CLICK A TELEPORTER FIRST");
        teleporterCol = col;
        teleporterRow = row;
        return say("NOW CLICK ITS TARGET CELL");
    }
    beginChange();
    // Targets are stored under the teleporter's own cell index, so setting one again replaces the
    // earlier target.
    cave.targets[cellIndex(teleporterCol, teleporterRow)] = {static_cast<int16_t>(col), static_cast<int16_t>(row)};
    teleporterCol = teleporterRow = -1;
    changed();
    say("TELEPORT TARGET SET");
}

// Called after the edit, with a copy of the cave from before it, so that copy goes into the
// history instead of beginChange() recording the current cave. The comparison is of raw bytes, so
// it relies on EditorCave holding its data in itself.
void EditorSession::settingChanged(const EditorCave& before, bool letter) {
    if (std::memcmp(&before, &cave, sizeof before) == 0) return;
    // Letters typed in a row share one step: the first records the cave and the following ones
    // find typingWord set. A change that is no letter records its own step and ends the word.
    if (!letter || !typingWord) history->record(before);
    typingWord = letter;
    changed();
}

// Either ends the stroke or word in progress: what is painted or typed after is a step of its own.
void EditorSession::undo() {
    stroking = false;
    typingWord = false;
    if (!history->undo(cave)) return say("NOTHING TO UNDO");
    // Undo counts as an edit too: the cave is marked unsaved even when the step leads back to what
    // the file holds.
    changed();
}

void EditorSession::redo() {
    stroking = false;
    typingWord = false;
    if (!history->redo(cave)) return say("NOTHING TO REDO");
    changed();
}

// Saving is allowed with findings, with a warning. A test-play of exactly this cave
// before the save becomes its proof now.
bool EditorSession::save() {
    if (caveIndex < 0 || caveIndex >= caves.count) return false;
    const char* file = caves.caves[caveIndex].file.data();
    // Nothing is marked as saved until the write succeeds, so after a failure the cave is still
    // unsaved and its autosave is still there.
    if (!writeCaveFile(file, cave)) {
        say("CANNOT SAVE: THE OLD FILE IS KEPT");
        std::printf("I cannot write cave %s\n", file);
        showNotice(game, "The cave could not be saved: the old file is kept");
        return false;
    }
    dirty = false;
    autosaveStale = false;
    removeAutosave();
    // The text matches only if the cave is again exactly what was played. Otherwise it is kept, so
    // undoing back to the played cave and saving once more can still write the proof.
    if (!provenText.empty() && provenText == writeEditorCave(cave)) {
        writeProof(file, provenText, provenKeys);
        provenText.clear();
    }
    caves.caves[caveIndex].readable = true;
    std::snprintf(caves.caves[caveIndex].title.data(), EditorTitleSize, "%s", cave.title.data());
    // Asked anew after the write, since the file's contents may no longer fit an earlier proof.
    caves.caves[caveIndex].proven = isProven(file);
    previewStale = true;  // the proof's replay took the drawn level
    say(findings.any() ? "SAVED, BUT SEE THE FINDINGS" : "SAVED");
    return true;
}

void EditorSession::keepAutosave() {
    if (!autosaveStale || caveIndex < 0 || caveIndex >= caves.count) return;
    // Cleared before the write, so a failing write is not repeated on each call but tried again
    // after the next change.
    autosaveStale = false;
    if (!writeAutosave(caves.caves[caveIndex].file.data(), writeEditorCave(cave))) {
        std::printf("I cannot write the autosave %s\n", AutosaveFile);
        return say("CANNOT WRITE THE AUTOSAVE: SAVE SOON");
    }
    testEvent("autosaved %s", caves.caves[caveIndex].file.data());
}

// Drops the unsaved state and the autosave but leaves the cave in memory as it is.
void EditorSession::discardChanges() {
    dirty = false;
    autosaveStale = false;
    quitWarned = false;
    removeAutosave();
}

void EditorSession::offerRestore() {
    std::array<char, LevelPathSize> file{};
    std::string text;
    // Read here just to learn whether there is an autosave; restoreAutosave reads it again once
    // the offer is taken.
    if (!readAutosave(file, text)) return;
    page = EditorPage::RestoreOffer;
    testEvent("editor-page restore %s", file.data());
}

void EditorSession::restoreAutosave() {
    std::array<char, LevelPathSize> file{};
    std::string text;
    EditorCave restored;
    // Set first because the page also tells how opening went: openCave switches to Draw only when
    // it succeeds, so any other page below means that it failed and has already said why.
    page = EditorPage::MyCavesList;
    if (!readAutosave(file, text) || !readEditorCave(text.data(), text.size(), restored))
        return say("THE UNSAVED CAVE CANNOT BE READ");
    int index = -1;
    for (int i = 0; i < caves.count; ++i)
        if (std::strcmp(caves.caves[i].file.data(), file.data()) == 0) index = i;
    if (index < 0) {
        newCave();  // its entry is gone: the cave comes back as a new one
        if (page != EditorPage::Draw) return;
    } else {
        openCave(index);
        if (page != EditorPage::Draw) return;
    }
    // Opening started a new history with the cave from the file, so the restored cave lies on top
    // as one undoable, unsaved step.
    beginChange();
    cave = restored;
    changed();
    listCursor = caveIndex;
    say("RESTORED: CTRL+S SAVES IT");
}

void EditorSession::refreshBestTimes() {
    // The times are kept by position in the list, so any change of the list's text makes them be
    // read again.
    if (!timesStale && timesOfList == caves.listText) return;
    for (int i = 0; i < caves.count; ++i) bestTimes[i] = readBestTimeOf(CustomListFile, caves.caves[i].file.data());
    timesOfList = caves.listText;
    timesStale = false;
}

void EditorSession::watchBestRun() {
    // Also covers an empty list, where the cursor at 0 is not below the count of 0. The times must
    // have been refreshed for the current list before this is called.
    if (listCursor >= caves.count) return;
    RecordState state = bestTimes[listCursor].state;
    if (state != RecordState::Kept)
        return say(state == RecordState::Missing    ? "NO BEST RUN OF THIS CAVE TO WATCH YET"
                   : state == RecordState::Outdated ? "THE BEST RUN WAS MADE ON AN OLDER CAVE"
                                                    : "THE BEST RUN CANNOT BE READ");
    // Starts nothing itself: it leaves the cave's index and the two flags for the code that ends
    // the session.
    playIndex = listCursor;
    watchOnLeave = true;
    leave = true;
}

void EditorSession::savePack() {
    page = EditorPage::MyCavesList;
    if (packTyping == caves.pack) return;
    if (!caves.setPack(packTyping)) return say("CANNOT WRITE MY CAVES: NOTHING CHANGED");
    testEvent("pack-saved %s", caves.pack.title.data());
    say("PACK TITLE AND AUTHOR SAVED");
}

void EditorSession::openCave(int index) {
    if (index < 0 || index >= caves.count) return;
    // Read into a local first, so a file that cannot be read leaves the open cave and its history
    // untouched. The dirty flag is not consulted, so unsaved changes have to be settled before the
    // call.
    EditorCave read;
    if (!readCaveFile(caves.caves[index].file.data(), read)) return say("THIS CAVE CANNOT BE READ");
    cave = read;
    caveIndex = index;
    // A new history keeps undo from bringing back the cave that was open before.
    history = makeEditHistory();
    dirty = false;
    provenText.clear();
    previewStale = true;
    anchorCol = teleporterCol = -1;
    recheck();
    page = EditorPage::Draw;
}

void EditorSession::newCave() {
    if (caves.count >= MaxMyCaves) return say("MY CAVES IS FULL");
    EditorCave fresh;
    fresh.clear();
    // The blank cave is written and listed first and then opened like any other, so a new cave has
    // a file from the start.
    int index = caves.addCave(writeEditorCave(fresh));
    if (index < 0) return say("CANNOT WRITE THE NEW CAVE: NOTHING CHANGED");
    openCave(index);
}

// Through the game's own list reader, so the chooser offers exactly the levels the packs play.
void EditorSession::loadShippedLevels() {
    shippedCount = 0;
    static std::array<ListLine, LevelEntryCount> entries;  // large; read one pack at a time
    for (int pack = 1; pack <= ShippedPacks; ++pack) {
        int n = readListEntries(levelListFileFor(pack), entries.data(), LevelEntryCount);
        for (int i = 0; i < n && shippedCount < ShippedLevelSlots; ++i) {
            ShippedLevel& level = shipped[shippedCount++];
            // The name is copied out because entries is overwritten by the next pack.
            std::snprintf(level.file.data(), LevelPathSize, "%s", entries[i].file);
            readTitle(level);
        }
    }
}

void EditorSession::loadShareFiles() {
    shareFileCount = 0;
    shareFolderPath = shareFolder();
    DIR* folder = shareFolderPath.empty() ? nullptr : opendir(shareFolderPath.c_str());
    if (!folder) return;
    size_t suffix = std::strlen(SharedCaveSuffix);
    while (dirent* item = readdir(folder)) {
        size_t length = std::strlen(item->d_name);
        // A name needs something before the suffix, and one too long for its slot is skipped,
        // since a shortened name would no longer lead to the file.
        if (length <= suffix || length >= ShareFileNameSize || std::strcmp(item->d_name + length - suffix, SharedCaveSuffix) != 0)
            continue;
        if (shareFileCount >= ShareFileSlots) break;
        std::snprintf(shareFiles[shareFileCount++].data(), ShareFileNameSize, "%s", item->d_name);
    }
    closedir(folder);
    // readdir gives no fixed order, so the filled part of the array is sorted by name.
    std::sort(shareFiles.begin(), shareFiles.begin() + shareFileCount,
              [](const auto& a, const auto& b) { return std::strcmp(a.data(), b.data()) < 0; });
    // Keeps the cursor on an entry after the list shrinks: with 3 files a cursor of 7 becomes 2,
    // and with none the -1 is raised to 0.
    shareCursor = std::max(0, std::min(shareCursor, shareFileCount - 1));
}

void EditorSession::exportCave(int index) {
    std::array<char, ShareMessageSize> reason{};
    std::string path = exportMyCave(caves, index, shareFolder(), reason);
    previewStale = true;  // the proof's replay took the drawn level
    if (path.empty()) return say(reason.data());
    testEvent("cave-exported %s", path.c_str());
    size_t slash = path.rfind('/');
    char text[MessageSize];
    // Shows just the name after the last slash, as the whole path could overrun the message line.
    std::snprintf(text, sizeof text, "EXPORTED %s", path.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    say(text);
}

void EditorSession::importShareFile(int file) {
    if (file < 0 || file >= shareFileCount) return;
    std::string path = shareFolderPath + "/" + shareFiles[file].data();
    ImportResult result = importSharedCave(path.c_str(), caves);
    previewStale = true;
    testEvent("cave-imported %s %d", result.outcome == ImportOutcome::Proven     ? "PROVEN"
                                     : result.outcome == ImportOutcome::Unproven ? "UNPROVEN"
                                                                                 : "REFUSED",
              result.index);
    say(result.message.data());
    // The cursor goes to the cave the import names, if it names one; a refused import stays on the
    // current page so another file can be picked.
    if (result.index >= 0) listCursor = result.index;
    if (result.outcome != ImportOutcome::Refused) page = EditorPage::MyCavesList;
}

void EditorSession::loadTunes() {
    tuneCount = 0;
    DIR* folder = opendir(MusicFolder);
    if (!folder) return;
    while (dirent* item = readdir(folder)) {
        size_t length = std::strlen(item->d_name);
        size_t suffix = std::strlen(MusicSuffix);
        if (length <= suffix || std::strcmp(item->d_name + length - suffix, MusicSuffix) != 0) continue;
        if (tuneCount >= static_cast<int>(tunes.size())) break;
        // Stored with the folder in front, as in "data/music/a.mid", so an entry can be used as a
        // path.
        std::snprintf(tunes[tuneCount++].data(), MusicNameSize, "%s/%s", MusicFolder, item->d_name);
    }
    closedir(folder);
    std::sort(tunes.begin(), tunes.begin() + tuneCount,
              [](const auto& a, const auto& b) { return std::strcmp(a.data(), b.data()) < 0; });
}

// An unchanged cave is played from its file's own bytes, so that testPlayCompleted can match them
// with the file exactly. A changed cave, or a file that gives no bytes, is written out from memory
// instead.
std::string EditorSession::testPlayText() const {
    if (!dirty && caveIndex >= 0 && caveIndex < caves.count) {
        std::string bytes = caveFileBytes(caves.caves[caveIndex].file.data());
        if (!bytes.empty()) return bytes;
    }
    return writeEditorCave(cave);
}

void EditorSession::testPlayCompleted(const std::string& played, const std::string& keys) {
    provenText.clear();
    if (cave.crystals < 1) return say("CRYSTALS 0: A TEST-PLAY PROVES NOTHING");
    const char* file = caveIndex >= 0 ? caves.caves[caveIndex].file.data() : nullptr;
    // The proof is written at once only if the file holds exactly what was played. Otherwise the
    // text and keys wait for save(), which compares them with the cave it writes.
    if (dirty || !file || caveFileBytes(file) != played) {
        provenText = played;
        provenKeys = keys;
        return say("COMPLETED: SAVE TO KEEP THE PROOF");
    }
    if (!writeProof(file, played, keys)) return say("CANNOT WRITE THE PROOF: NOTHING CHANGED");
    caves.caves[caveIndex].proven = true;
    say("COMPLETED: THE CAVE IS PROVEN");
}
