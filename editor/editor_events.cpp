// Until the game's own test-event line lands, the editor prints the same format itself;
// this is the one place to hand it over.
#include "editor/editor_events.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void editorEvent(const char* what, const char* args) {
    static const bool enabled = [] {
        const char* value = std::getenv("QZ_TEST_EVENTS");
        return value && std::strcmp(value, "1") == 0;
    }();
    if (!enabled) return;
    std::printf("qz-event: %s%s%s\n", what, args[0] ? " " : "", args);
    std::fflush(stdout);
}
