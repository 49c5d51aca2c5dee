// What the record screens show besides their items: the best time beside each solved
// level of the level selection, the best-times list of the pack, and the new best time.
#pragma once

// Over the head menu, once its own content is drawn.
void drawRecordTexts();
// While a best run is watched: a label in the cave's top row of wall says so and how to end it.
void drawWatchLabel();
// The best-times screen lists the page of ten levels that holds `index`.
void showBestTimesAround(int index);
// Pages the best-times screen by `pages` pages of ten, within the pack.
void turnBestTimesPage(int pages);
// The first level (index) the best-times screen lists.
int bestTimesPageStart();
