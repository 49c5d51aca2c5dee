// SPDX-License-Identifier: GPL-3.0-or-later
// Documents open in a new tab of the browser: the page serves the doc folder beside itself.
#include <emscripten.h>

#include "play/doc_opener.h"
#include "play/test_events.h"

int openDocument(const char* path, const char*) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, path);
    testEvent("opener %d %s", 0, path);
    return 0;
}

int reapDocumentOpeners() { return 0; }
