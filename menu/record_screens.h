// SPDX-License-Identifier: GPL-3.0-or-later
// What the record screens show besides their items: the best time beside each solved
// level of the level selection, the best-times list of the pack, and the new best time.
#pragma once

// Over the head menu, once its own content is drawn.
void drawRecordTexts();
// Over the played cave, in its top row of wall: while a best run is watched a label that
// says so and how to end it; with the clock on, the play's time from its first move.
void drawPlayTexts();
// Whether the level selection shows a best time beside the entry, and where it starts.
bool selectionTimeShown(int index);
int selectionTimeX();
// The best-times screen lists the page of ten levels that holds `index`.
void showBestTimesAround(int index);
// Pages the best-times screen by `pages` pages of ten, within the pack.
void turnBestTimesPage(int pages);
// The first level (index) the best-times screen lists.
int bestTimesPageStart();
