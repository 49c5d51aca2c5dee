// SPDX-License-Identifier: GPL-3.0-or-later
// What each menu means: Escape on every screen, the confirmation of each item, the
// preparation of a menu right after its file is read, and starting levels.
#pragma once
#include <cstdint>

struct Menu;

constexpr uint32_t ActionWait = 160;     // ms after a click: the pace of a held Return
constexpr uint32_t VolumeWait = 120;

constexpr const char* RulesDocument = "doc/rules.html";
constexpr const char* WebLinkDocument = "doc/website.html";

// Runs right after Menu::load, on the id the file left: cursor, level selection, options.
void prepareMenu(Menu& menu);

// Replaces the current level by entry `index` of the level list. An index outside the
// list loads nothing and leaves no current level (the main menu then takes over).
void startLevel(int index);
// Starts the running level of the list afresh, as retrying after a death does.
void restartLevel();
// A watched best run is over: the backdrop cave comes back behind the level selection,
// with its cursor on entry `cursor`.
void returnToLevelSelection(int cursor);

// Escape on the game-over menu gives no result: it retries the level instead.
constexpr int EscapeRetries = -2;
// Escape on the new-best-time screen goes on, as its item does, to the end of the level.
constexpr int EscapeConfirms = -4;  // apart from every menu result
// The menu after a completed level: end of level, or end of game after the pack's last.
int levelEndMenu();
// The level just completed is marked solved and the list written at once, so a quit on
// the end-of-level screen keeps the mark.
void markCompletedLevelSolved();

// The result Escape gives on a menu (EscapeRetries for the game-over menu).
int escapeResult(int menuId);
