// Opening a document of the doc folder in the desktop's default viewer.
#pragma once

constexpr const char* DocumentOpener = "xdg-open";

// Runs the opener on `path` with an argument vector (no shell reads the path) and waits
// until it returns. Returns its exit status, or -1 when it could not be run at all.
int openDocument(const char* path, const char* opener = DocumentOpener);
