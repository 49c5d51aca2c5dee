#include "record/record_notice.h"

#include <cstdio>

void recordNotice(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}
