// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* VerboseVariable = "QUARZEL_VERBOSE";

// Asked once: the environment does not change while the game runs.
bool& verbose() {
    static bool on = [] {
        const char* value = std::getenv(VerboseVariable);
        return value && value[0] != '\0' && std::strcmp(value, "0") != 0;
    }();
    return on;
}
}  // namespace

bool verboseDiagnostics() { return verbose(); }

void setVerboseDiagnostics(bool on) { verbose() = on; }

void diagnostic(const char* format, ...) {
    if (!verbose()) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}
