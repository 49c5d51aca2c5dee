// SPDX-License-Identifier: GPL-3.0-or-later
// The game's whole data folder packed by quarzel-tool and read back through the file
// functions, and the tool's list and cat on the same archive.
#include <sys/wait.h>

#include <map>
#include <sstream>

#include "tests/archive/archive_fixture.h"

namespace fs = std::filesystem;

namespace {
// Drives the real command-line tool through the shell and checks its archives from two sides:
// through the mounted file functions, and through the tool's own output and exit status. RoundTrip
// packs a fresh archive before each of its tests, which share only the file list and the archive
// path it prepares. The last two tests skip that fixture, write a few small files of their own
// under relative paths and call the tool by its full path.
const fs::path GameDir = QZ_GAME_DIR;

// Runs a shell command in the game folder and returns its standard output.
std::string runInGameDir(const std::string& command, int& status) {
    // The quotes keep a folder name with spaces in one piece, and && stops the command from
    // running in the wrong folder when cd fails.
    std::string full = "cd '" + GameDir.string() + "' && " + command;
    FILE* p = popen(full.c_str(), "r");
    std::string out;
    if (!p) {
        // No real exit status can equal -1, since WEXITSTATUS yields 0 to 255.
        status = -1;
        return out;
    }
    // Chunks are appended by count, not as C strings, so zero bytes in a member printed by cat
    // survive.
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, p)) > 0) out.append(chunk, got);
    status = WEXITSTATUS(pclose(p));
    return out;
}

// Every data file of the game folder, relative to it, with forward slashes.
std::vector<std::string> dataFiles() {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(GameDir / "data"))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), GameDir).generic_string());
    // Directory iteration has no fixed order, so callers compare counts and look names up instead
    // of relying on positions.
    return files;
}

std::string memberName(std::string path) {
    // toupper is undefined for negative values, hence the cast through unsigned char. For example,
    // data/cells.txt becomes DATA\CELLS.TXT.
    for (char& c : path) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return path;
}

// Both copies of a text file are read with the same 80-byte buffer, so its size alone cannot make
// the two results differ. The caller still has to close f.
std::vector<std::string> lines(PackFile f) {
    std::vector<std::string> out;
    char line[80];
    while (packGets(line, sizeof line, f)) out.emplace_back(line);
    return out;
}

class RoundTrip : public ArchiveTest {
protected:
    std::string archive;
    std::vector<std::string> files;

    void SetUp() override {
        ArchiveTest::SetUp();
        files = dataFiles();
        ASSERT_FALSE(files.empty()) << "the game folder holds no data";
        archive = (scratch / "game.dat").string();
        int status;
        // Packing the relative name data from inside the game folder makes the member names
        // correspond to the paths in files.
        std::string out = runInGameDir("./quarzel-tool pack '" + archive + "' data", status);
        ASSERT_EQ(status, 0) << out;
    }
};
}  // namespace

TEST_F(RoundTrip, EveryDataFileReadsBackAsOnTheDisk) {
    ASSERT_EQ(mountArchive(archive.c_str(), WholeFile), MountResult::Mounted);
    EXPECT_EQ(packEntryCount(), static_cast<int>(files.size()));
    fs::current_path(GameDir);  // the game's own relative paths, so a miss would read the disk copy
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        PackFile member = packOpen(path.c_str(), "rb");
        // Without this check a miss served from the disk would compare the disk copy with itself
        // and pass.
        ASSERT_TRUE(member.isMember());
        EXPECT_EQ(readAll(member), readDiskFile(path));
        packClose(member);
        // The length is tested first because size() - 4 would wrap around for a shorter path.
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".txt") != 0) continue;
        // Text files read line by line alike from the archive and the disk.
        PackFile packedText = packOpen(path.c_str(), "r");
        PackFile diskText = openDiskFile(path.c_str(), "r");
        EXPECT_EQ(lines(packedText), lines(diskText));
        packClose(packedText);
        packClose(diskText);
    }
}

TEST_F(RoundTrip, ToolListsEveryMemberAndCatsItsBytes) {
    int status;
    std::string listing = runInGameDir("./quarzel-tool list '" + archive + "'", status);
    ASSERT_EQ(status, 0);
    std::map<std::string, uintmax_t> listed;
    std::istringstream in(listing);
    std::string name;
    uintmax_t size;
    while (in >> name >> size) listed[name] = size;
    // The count is compared before the lookups below, because operator[] adds an entry of size 0
    // for a name that was not listed.
    ASSERT_EQ(listed.size(), files.size());
    for (const std::string& path : files) EXPECT_EQ(listed[memberName(path)], fs::file_size(GameDir / path)) << path;

    const std::string& some = files.front();
    std::string bytes = runInGameDir("./quarzel-tool cat '" + archive + "' " + some, status);
    EXPECT_EQ(status, 0);
    Bytes disk = readDiskFile((GameDir / some).string());
    EXPECT_EQ(bytes, std::string(disk.begin(), disk.end()));
    runInGameDir("./quarzel-tool cat '" + archive + "' data/no_such_member.txt 2>/dev/null", status);
    // Exactly 1 is expected, so a shell that cannot find the tool, which gives 127, does not pass
    // as a missing member.
    EXPECT_EQ(status, 1);
}

TEST_F(ArchiveTest, ToolRefusesPathsOutsideTheGameFolderAndHonoursExcludes) {
    writeDiskFile("data/levels_easy.txt", textBytes("list\n"));
    writeDiskFile("data/music/theme.mid", textBytes("MThd"));
    writeDiskFile("data/cells.txt", textBytes("cells\n"));
    const std::string tool = (GameDir / "quarzel-tool").string();
    EXPECT_NE(std::system((tool + " pack out.dat /etc/hostname 2>/dev/null").c_str()), 0);
    // This path leads back to an existing file inside the folder, so the refusal is for the ".."
    // step itself.
    EXPECT_NE(std::system((tool + " pack out.dat data/../data/cells.txt 2>/dev/null").c_str()), 0);
    EXPECT_FALSE(fs::exists("out.dat")) << "a failed pack leaves no archive behind";
    // The quotes hand the patterns to the tool unexpanded. The first drops levels_easy.txt and the
    // second theme.mid, despite the different case, which leaves cells.txt as the single member.
    ASSERT_EQ(std::system((tool + " pack --exclude 'data/levels_*.txt' --exclude '*.MID' out.dat ./data").c_str()), 0);
    ASSERT_EQ(mountArchive("out.dat", WholeFile), MountResult::Mounted);
    ASSERT_EQ(packEntryCount(), 1);
    EXPECT_STREQ(packEntry(0).name.get(), "DATA\\CELLS.TXT");
}

TEST_F(ArchiveTest, AFailedPackLeavesTheArchiveThereAsItWasAndNothingBeside) {
    writeDiskFile("data/cells.txt", textBytes("cells\n"));
    const std::string tool = (GameDir / "quarzel-tool").string();
    ASSERT_EQ(std::system((tool + " pack keep.dat data/cells.txt").c_str()), 0);
    Bytes before = readDiskFile("keep.dat");
    const char* refused[] = {
        " pack keep.dat /etc/hostname",                   // outside the game folder
        " pack keep.dat data/../data/cells.txt",          // a ".." step
        " pack keep.dat data/no_such_file.txt",           // nothing to read
    };
    for (const char* command : refused) {
        EXPECT_NE(std::system((tool + command + " 2>/dev/null").c_str()), 0) << command;
        EXPECT_EQ(readDiskFile("keep.dat"), before) << command;
    }
    int entries = 0;
    // rfind with position 0 is a prefix test: keep.dat counts once, and a leftover such as
    // keep.dat.tmp would raise the sum to 2.
    for (const auto& e : fs::directory_iterator(".")) entries += e.path().filename().string().rfind("keep.dat", 0) == 0;
    EXPECT_EQ(entries, 1) << "a half-written archive stayed beside keep.dat";
}
