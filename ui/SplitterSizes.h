// The styled splitter's arithmetic, apart from its window: how the room of a
// splitter is shared among its rows or columns, and how a bar is tiled with a
// bitmap on a grid anchored at the splitter's client origin (so that neighbouring
// bars continue one pattern). Portable, so that both are tested natively.
#pragma once

#include <vector>

#include "ui/UiTypes.h"

// One row or column: the size below which it is hidden, the size it asks for and
// the size the layout gives it.
struct SplitterTrack {
  int minSize;
  int idealSize;
  int curSize;
};

// Shares size pixels among count tracks with gap pixels between neighbours: every
// track but the last gets its ideal size (0 when that is below its minimum) as far
// as the room goes, the last takes what remains; a track that would get less than
// its minimum is hidden and its room (plus 2) goes to the one before; where the
// room left after a track is no more than a gap, that track takes it, less the
// gap's part (gap - 2) that would have stood beyond it.
void SizeSplitterTracks(SplitterTrack* tracks, int count, int size, int gap);

// One copy of a tiling: the destination rectangle and the bitmap point it starts at.
struct TileBlit {
  UiRect dest;
  int srcX;
  int srcY;
};

// The copies that fill rect with a bitmap of bw x bh tiled from the client origin:
// first the partial tile at the rectangle's top-left corner, then the rest of its
// column and of its row, then the other tiles row by row. Nothing when the bitmap
// or the rectangle is empty.
std::vector<TileBlit> PlanSplitterTiles(const UiRect& rect, int bw, int bh);
