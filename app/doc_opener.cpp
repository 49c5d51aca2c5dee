// The document opener: one child process, its arguments passed as they are, waited for.
#include "app/doc_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
constexpr int CannotRun = 127;  // the shell's own status for a command that is not there
}

int openDocument(const char* path, const char* opener) {
    std::fflush(stdout);  // the child must not print our buffered lines a second time
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        char* const argv[] = {const_cast<char*>(opener), const_cast<char*>(path), nullptr};
        execvp(opener, argv);
        _exit(CannotRun);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}
