// The list control's column descriptions and the arithmetic of its arrow header,
// apart from any window: the '|' column list ("title|width|title|width|..."), the
// width texts read the way atoi reads them, the lock flags, and where a header
// item's text and sort triangle go. Portable, so that it is tested natively.
#pragma once

#include <cstdint>

#include "ui/UiTypes.h"

// One column: its caption (used as it stands, blanks included) and its width in
// pixels as decimal text.
struct COLUMNSPEC {
  const char* title;
  const char* width;
};

// Cuts a column list in place at its '|' (two parts per column) and fills up to
// maxColumns records with pointers into it. Returns the number of whole columns
// (a title without its width is none). A null text gives 0.
int SplitColumnList(char* text, COLUMNSPEC* columns, int maxColumns);

// Leading white space skipped, an optional sign, then the digits up to the first
// other character; no digits (or a null text) give 0, and a number beyond the int
// range stops at its limit.
int ColumnWidthValue(const char* text);

// The lock flags of the list's columns 0 to 255: locked exactly when the flag is 1.
const int kLockableColumns = 256;
inline BOOL IsLockFlagSet(const int32_t* flags, int column) {
  return column >= 0 && column < kLockableColumns && flags[column] == 1;
}

// The text rectangle of a header item R with s the width of one blank: pressed,
// its top moves down 2, its left edge right 1 and its right edge is R's plus 1;
// then 2 blanks of margin on each side, and 6 more on the right of the sort column.
UiRect HeaderTextRect(const UiRect& item, int s, BOOL pressed, BOOL sortColumn);

// The sort triangle: two strokes of one or two lines each, drawn from point to
// point (the end point not painted), the first with the highlight pen and the
// second with the shadow pen. Apex up for ascending.
struct HeaderArrowStroke {
  BOOL highlight;
  int count;  // points
  UiPoint points[3];
};
void HeaderArrowStrokes(const UiRect& item, int s, BOOL ascending, HeaderArrowStroke strokes[2]);
