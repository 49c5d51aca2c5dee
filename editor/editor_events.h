// Lines for end-to-end tests: with QZ_TEST_EVENTS=1 the editor prints "qz-event: WHAT ARGS"
// on standard output when it reaches a state a test waits for.
#pragma once

void editorEvent(const char* what, const char* args = "");
