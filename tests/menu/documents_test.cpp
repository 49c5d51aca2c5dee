// SPDX-License-Identifier: GPL-3.0-or-later
// The two documents of the main menu, as the build leaves them in the game folder.
#include <gtest/gtest.h>

#include <string>

#include "menu/menu_actions.h"
#include "tests/menu/menu_fixture.h"

using namespace menutest;

namespace {
size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character past the last match's start, so overlapping matches count
    // too: "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(Documents, TheRulesShowEveryPictureTheirTextNames) {
    std::string source = readFile(fs::path(QZ_SOURCE_DIR) / "tools/gen_rules/rules.html.in");
    std::string rules = readFile(fs::path(QZ_GAME_DIR) / RulesDocument);
    ASSERT_FALSE(rules.empty());
    size_t named = countOf(source, "@PIC:") + countOf(source, "@GLYPH:");
    // Without this floor, a template with no markers would pass the checks below as 0 == 0.
    EXPECT_GT(named, 30u);
    EXPECT_EQ(countOf(rules, "@PIC:") + countOf(rules, "@GLYPH:"), 0u);
    // Each marker needs its own embedded picture, so one named twice must appear twice. "Qk" holds
    // 12 bits: all of "B" and the first four of "M".
    EXPECT_EQ(countOf(rules, "src=\"data:image/bmp;base64,Qk"), named);  // "Qk" is "BM" in base64
}

TEST(Documents, TheWebsitePageAndTheRulesPointAtEachOther) {
    std::string site = readFile(fs::path(QZ_GAME_DIR) / WebLinkDocument);
    std::string rules = readFile(fs::path(QZ_GAME_DIR) / RulesDocument);
    // Matched literally: single quotes or a folder before the name would fail.
    EXPECT_NE(site.find("href=\"rules.html\""), std::string::npos);
    EXPECT_NE(rules.find("href=\"website.html\""), std::string::npos);
    EXPECT_NE(site.find("Licence"), std::string::npos);
}
