// SPDX-License-Identifier: GPL-3.0-or-later
// Diagnostic lines that only someone hunting a fault wants (every cell and animation the
// table reads, every sheet loaded): printed only when asked for, with QUARZEL_VERBOSE=1 in
// the environment or by the command line through setVerboseDiagnostics.
#pragma once

// True when diagnostic lines are asked for.
bool verboseDiagnostics();
void setVerboseDiagnostics(bool on);
// A diagnostic line on standard output, printed only when asked for.
void diagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));
