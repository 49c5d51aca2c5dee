// Placeholder until the archive reader lands: no archive is ever mounted, so every
// file function goes to the disk.
#include "archive/member_stream.h"

bool isDirectoryMounted() { return false; }
PackFile memberOpen(const char* path, const char* mode) { return openDiskFile(path, mode); }
size_t memberRead(void*, size_t, size_t, int) { return 0; }
char* memberGets(char*, int, int) { return nullptr; }
int memberSeek(int, long, int) { return 1; }
long memberTell(int) { return 0; }
size_t memberWrite(const void*, size_t, size_t, int) { return 0; }
int memberClose(int) { return 0; }
