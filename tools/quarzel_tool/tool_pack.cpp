// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool pack, list and cat: building archives from files and folders, and looking
// into them through the same mounting and member reading the game uses.
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_writer.h"
#include "archive/file_functions.h"
#include "tools/quarzel_tool/tool_commands.h"

namespace fs = std::filesystem;

namespace {
// Packs disk files into an archive, lists an archive's members and writes one member to standard
// output. For packing, toolPack gathers paths with collect, nameInputs turns them into member
// names, and packReplacing has packInputs write a temporary archive that then takes the place of
// OUT. Problems with paths or names therefore end the run before anything is written. toolList and
// toolCat mount one archive through mountOnly and must unmount it before they return. The three
// commands share these exit statuses.
constexpr int Ok = 0;
constexpr int Failed = 1;
constexpr int Usage = 2;

// Looks at every argument, so --help wins even after an archive name or among the files to pack.
bool wantsHelp(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

struct PackInput {
    std::string diskPath;  // as found, relative to the working directory
    std::string name;      // as the game looks it up
};

// Member names are the paths the game opens, relative to its folder: no absolute paths,
// no way out of the folder.
bool memberNameFor(const std::string& path, std::string& name) {
    // Worked on as a copy: "./data/cells.txt" loses its leading "./" before the checks, so it gets
    // the same name as "data/cells.txt".
    std::string p = path;
    while (p.rfind("./", 0) == 0) p.erase(0, 2);
    if (p.empty() || p[0] == '/') return false;
    // Compares whole path components, so "a/../b" is refused while a file called "a..b" passes.
    for (const auto& part : fs::path(p))
        if (part == "..") return false;
    char normal[MemberPathCapacity];
    // A path that normaliseMemberName refuses is refused here too, and name is assigned only on
    // success.
    if (!normaliseMemberName(p.c_str(), normal)) return false;
    name = normal;
    return true;
}

// The pattern has to match the whole path, not just its last part: "*.bak" leaves out
// data/old/A.BAK because * crosses slashes without FNM_PATHNAME, but "old" alone does not leave
// out data/old.
bool excluded(const std::string& path, const std::vector<const char*>& patterns) {
    std::string p = path.rfind("./", 0) == 0 ? path.substr(2) : path;
    for (const char* pattern : patterns)
        if (fnmatch(pattern, p.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

// Appends the files that one argument stands for to paths. A file left out by a pattern is still a
// success; only a missing path or an unreadable folder returns false, which makes toolPack stop.
bool collect(const char* arg, const std::vector<const char*>& exclude, std::vector<std::string>& paths) {
    std::error_code error;
    if (!fs::is_directory(arg, error)) {
        if (!fs::is_regular_file(arg, error)) {
            std::fprintf(stderr, "pack: no such file or folder %s\n", arg);
            return false;
        }
        if (!excluded(arg, exclude)) paths.emplace_back(arg);
        return true;
    }
    std::vector<std::string> found;
    for (fs::recursive_directory_iterator it(arg, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && !excluded(it->path().string(), exclude)) found.push_back(it->path().string());
    if (error) {
        std::fprintf(stderr, "pack: cannot read folder %s\n", arg);
        return false;
    }
    // Directory order is unspecified, hence the sort. Only this argument's files are sorted, so
    // arguments keep their command line order, which decides the winner when nameInputs meets two
    // equal names.
    std::sort(found.begin(), found.end());  // the same folder packs to the same archive
    paths.insert(paths.end(), found.begin(), found.end());
    return true;
}

// Replaces the contents of bytes, so packInputs can reuse one buffer for all members. An empty
// file succeeds with no bytes; false means that opening or reading failed, and bytes may then hold
// only part of the file.
bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bytes.clear();
    uint8_t chunk[BlockSize];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error, so the error flag tells them apart, and it
    // must be read before fclose.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A new file of a unique name beside OUT, so the rename that replaces OUT stays on its disk.
bool createFileBeside(const char* out, std::string& created) {
    created = std::string(out) + ".XXXXXX";
    int fd = mkstemp(created.data());
    if (fd < 0) return false;
    // mkstemp makes the file the owner's alone; an archive gets the mode of any new file
    // (0644 under the usual umask), or every other user's game shows nothing.
    mode_t mask = umask(0);
    umask(mask);
    bool opened = fchmod(fd, 0666 & ~mask) == 0;
    close(fd);
    return opened;
}

// Adds the inputs in order and stops at the first failure, which can leave a partial file at out;
// packReplacing removes it.
bool packInputs(const char* out, const std::vector<PackInput>& inputs, bool compress) {
    ArchiveWriter writer;
    writer.compress = compress;
    if (!writer.create(out)) {
        std::fprintf(stderr, "pack: cannot write %s\n", out);
        return false;
    }
    std::vector<uint8_t> bytes;
    for (const PackInput& in : inputs) {
        if (!readWholeFile(in.diskPath.c_str(), bytes)) {
            std::fprintf(stderr, "pack: cannot read %s\n", in.diskPath.c_str());
            return false;
        }
        if (!writer.addMember(in.name.c_str(), bytes.data(), bytes.size())) {
            std::fprintf(stderr, "pack: cannot add %s to %s\n", in.diskPath.c_str(), out);
            return false;
        }
    }
    // The archive counts as complete only once finish succeeds, so its result decides whether the
    // rename may happen.
    if (!writer.finish()) {
        std::fprintf(stderr, "pack: cannot write %s\n", out);
        return false;
    }
    return true;
}

// The archive is written to a new file and renamed over OUT only once complete: a refused
// path, a read error or a full disk leaves OUT as it was (an older archive included).
bool packReplacing(const char* out, const std::vector<PackInput>& inputs, bool compress) {
    std::string fresh;
    if (!createFileBeside(out, fresh)) {
        std::fprintf(stderr, "pack: cannot write beside %s\n", out);
        return false;
    }
    bool packed = packInputs(fresh.c_str(), inputs, compress);
    if (packed && std::rename(fresh.c_str(), out) != 0) {
        std::fprintf(stderr, "pack: cannot replace %s\n", out);
        packed = false;
    }
    // After a successful rename the temporary name no longer exists; on either kind of failure it
    // is removed here.
    if (!packed) std::remove(fresh.c_str());
    return packed;
}

// Turns the collected paths into members; the first of two paths with the same member
// name is the one the game would find, so later ones are left out.
bool nameInputs(const std::vector<std::string>& paths, const char* out, std::vector<PackInput>& inputs) {
    std::error_code error;
    for (const std::string& path : paths) {
        // If OUT does not exist yet, equivalent reports an error and returns false, so the path is
        // kept.
        if (fs::equivalent(path, out, error)) continue;  // never pack the archive into itself
        PackInput in{path, {}};
        if (!memberNameFor(path, in.name)) {
            std::fprintf(stderr, "pack: %s is not a path inside the game folder\n", path.c_str());
            return false;
        }
        // Compares the normalised names, so Data/a.txt and data/A.TXT count as the same member
        // although they can be two files on disk.
        auto same = [&](const PackInput& other) { return other.name == in.name; };
        if (std::any_of(inputs.begin(), inputs.end(), same)) {
            std::fprintf(stderr, "pack: %s is already packed under %s, left out\n", path.c_str(), in.name.c_str());
            continue;
        }
        inputs.push_back(std::move(in));
    }
    return true;
}
}  // namespace

int toolPack(int argc, char** argv) {
    if (wantsHelp(argc, argv) || argc < 1) {
        std::printf(
            "usage: quarzel-tool pack [--store] [--exclude PATTERN]... OUT.dat [FILE|FOLDER]...\n"
            "Packs files (folders recursively) into an archive the game mounts. Member names are\n"
            "the paths as given, upper case with backslashes (data/cells.txt is DATA\\CELLS.TXT),\n"
            "so run it from the game folder. --store keeps every block uncompressed; --exclude\n"
            "leaves out paths matching a shell pattern (case ignored, * also matches /).\n");
        return wantsHelp(argc, argv) ? Ok : Usage;
    }
    bool compress = true;
    std::vector<const char*> exclude;
    int i = 0;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (std::strcmp(argv[i], "--store") == 0) compress = false;
        else if (std::strcmp(argv[i], "--exclude") == 0 && i + 1 < argc) exclude.push_back(argv[++i]);
        else {
            std::fprintf(stderr, "pack: unknown option %s\n", argv[i]);
            return Usage;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "pack: no archive named\n");
        return Usage;
    }
    const char* out = argv[i++];
    std::vector<std::string> paths;
    for (; i < argc; ++i)
        if (!collect(argv[i], exclude, paths)) return Failed;
    std::vector<PackInput> inputs;
    if (!nameInputs(paths, out, inputs) || !packReplacing(out, inputs, compress)) return Failed;
    return Ok;
}

namespace {
// Leaves the archive mounted on success, and the caller must then call unmountArchives. On failure
// it has already unmounted, so callers just return.
bool mountOnly(const char* command, const char* archive) {
    int result = mountArchive(archive, WholeFile);
    if (result == MountResult::Mounted) return true;
    std::fprintf(stderr, "%s: cannot mount %s (result %d)\n", command, archive, result);
    unmountArchives();
    return false;
}
}  // namespace

int toolList(int argc, char** argv) {
    if (wantsHelp(argc, argv) || argc != 1) {
        std::printf("usage: quarzel-tool list ARCHIVE\nPrints one line per member: its name and its unpacked size in bytes.\n");
        return wantsHelp(argc, argv) ? Ok : Usage;
    }
    if (!mountOnly("list", argv[0])) return Failed;
    for (int e = 0; e < packEntryCount(); ++e) std::printf("%s %u\n", packEntry(e).name.get(), packEntry(e).size);
    unmountArchives();
    return Ok;
}

int toolCat(int argc, char** argv) {
    if (wantsHelp(argc, argv) || argc != 2) {
        std::printf(
            "usage: quarzel-tool cat ARCHIVE NAME\n"
            "Writes a member's bytes to standard output. NAME is looked up as the game does:\n"
            "any letter case, / or \\ as separators (data/cells.txt).\n");
        return wantsHelp(argc, argv) ? Ok : Usage;
    }
    if (!mountOnly("cat", argv[0])) return Failed;
    char name[MemberPathCapacity];
    int status = Ok;
    PackFile f;
    if (!normaliseMemberName(argv[1], name) || lookupMember(name) == NoMember) {
        std::fprintf(stderr, "cat: %s holds no member %s\n", argv[0], argv[1]);
        status = Failed;
    } else if (!(f = packOpen(argv[1], "rb"))) {
        std::fprintf(stderr, "cat: cannot open %s\n", argv[1]);
        status = Failed;
    } else {
        uint8_t chunk[BlockSize];
        size_t got;
        while ((got = packRead(chunk, 1, sizeof chunk, f)) > 0) std::fwrite(chunk, 1, got, stdout);
        if (static_cast<uint32_t>(packTell(f)) != packEntry(lookupMember(name)).size) {
            std::fprintf(stderr, "cat: %s is damaged in %s\n", argv[1], argv[0]);
            status = Failed;
        }
        packClose(f);
    }
    unmountArchives();
    return status;
}
