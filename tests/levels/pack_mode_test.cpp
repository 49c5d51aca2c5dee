// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool pack: the archive it makes is readable by every user of the machine, as any
// new file is (it was once its maker's alone, and another user's game showed nothing).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tests/levels/tool_run.h"

TEST(Pack, TheArchiveGetsTheModeOfANewFile) {
    mode_t previous = umask(022);
    const std::string out = ::testing::TempDir() + "mode_test.dat";
    ToolRun run = runTool("pack " + out + " data/level/easy01.dat");
    umask(previous);
    ASSERT_EQ(run.status, 0) << run.output;
    struct stat st {};
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    std::remove(out.c_str());
}
