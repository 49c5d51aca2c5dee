// Closes a file opened through the file functions when it goes out of scope, so the
// sound readers cannot leak a stream slot on an early return.
#pragma once
#include "archive/file_functions.h"

struct PackFileOwner {
    PackFile file;
    PackFileOwner(const char* path, const char* mode) : file(packOpen(path, mode)) {}
    ~PackFileOwner() { packClose(file); }
    PackFileOwner(const PackFileOwner&) = delete;
    PackFileOwner& operator=(const PackFileOwner&) = delete;
};
