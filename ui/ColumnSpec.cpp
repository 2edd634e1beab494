/*
 * Splits a column list into title and width records, reads a width text as a number, and works out
 * where a header item's text and sort triangle go. The functions share no state and touch no
 * window. The records point into the caller's text, which is cut in place, so that buffer must
 * outlive them.
 */
#include "ui/ColumnSpec.h"

#include <cctype>
#include <climits>
#include <vector>

#include "net/TextUtil.h"

int SplitColumnList(char* text, COLUMNSPEC* columns, int maxColumns) {
  if (text == nullptr || columns == nullptr || maxColumns <= 0) return 0;
  std::vector<char*> parts((size_t)maxColumns * 2, nullptr);
  int count = SplitString(text, parts.data(), maxColumns * 2, nullptr);
  // Integer division drops a last title without a width: 5 parts make 2 columns.
  int whole = count / 2;
  for (int i = 0; i < whole; ++i) {
    columns[i].title = parts[(size_t)(2 * i)];
    columns[i].width = parts[(size_t)(2 * i + 1)];
  }
  return whole;
}

int ColumnWidthValue(const char* text) {
  if (text == nullptr) return 0;
  while (isspace((unsigned char)*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; isdigit((unsigned char)*text); ++text) {
    value = value * 10 + (*text - '0');
    // Holding the value at 2147483648 keeps a long run of digits from overflowing. It is one more
    // than INT_MAX so that a minus sign can still reach INT_MIN.
    if (value > (long long)INT_MAX + 1) value = (long long)INT_MAX + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return (int)value;
}

UiRect HeaderTextRect(const UiRect& item, int s, BOOL pressed, BOOL sortColumn) {
  UiRect r = item;
  if (pressed) {
    r.top += 2;
    r.left += 1;
    r.right = item.right + 1;
  }
  // With s = 4, an unpressed sort column item from 10 to 110 gets its text between 18 and 78.
  r.left += 2 * s;
  r.right -= 2 * s;
  if (sortColumn) r.right -= 6 * s;
  return r;
}

void HeaderArrowStrokes(const UiRect& item, int s, BOOL ascending, HeaderArrowStroke strokes[2]) {
  const int rt = (int)item.right, b = (int)item.bottom, top = (int)item.top + 2 * s - 1;
  auto point = [](int x, int y) {
    UiPoint p;
    p.x = x;
    p.y = y;
    return p;
  };
  strokes[0].highlight = TRUE;
  strokes[1].highlight = FALSE;
  // With s = 4 and an item of top 0, right 100 and bottom 20, the ascending apex is at (84, 7) and
  // the base runs from (88, 12) to (78, 12).
  if (ascending) {
    strokes[0].count = 3;
    strokes[0].points[0] = point(rt - 4 * s, top);
    strokes[0].points[1] = point(rt - 3 * s, b - 2 * s);
    strokes[0].points[2] = point(rt - 5 * s - 2, b - 2 * s);
    strokes[1].count = 2;
    strokes[1].points[0] = point(rt - 5 * s - 1, b - 2 * s - 1);
    strokes[1].points[1] = point(rt - 4 * s, top - 1);
  } else {
    strokes[0].count = 2;
    strokes[0].points[0] = point(rt - 3 * s, top);
    strokes[0].points[1] = point(rt - 4 * s - 1, b - 2 * s + 1);
    strokes[1].count = 3;
    strokes[1].points[0] = point(rt - 4 * s - 1, b - 2 * s);
    strokes[1].points[1] = point(rt - 5 * s - 1, top);
    strokes[1].points[2] = point(rt - 3 * s, top);
  }
}
