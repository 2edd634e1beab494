/*
 * Reads face numbers from file names and turns a button's index in load order into its cell,
 * filling rows from left to right.
 */
#include "client/panes/FaceGrid.h"

namespace {

// Control ids are 16 bits wide in a command.
const long kMaxControlId = 0xFFFF;

}  // namespace

int FaceNumberOfFile(const char* fileName) {
  if (fileName == nullptr) return 0;
  const char* p = fileName;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Tested after each digit, so the number stays far below overflow however long the name is.
    // "12.bmp" stops at the dot and gives 12.
    if (value > kMaxControlId) return 0;
  }
  if (negative || value <= 0) return 0;
  return (int)value;
}

// Index 23 is column 3, row 2: (72, 48) to (96, 72).
CRect FaceButtonRect(int index) {
  if (index < 0) index = 0;
  int x = (index % kFaceColumns) * kFaceCell;
  int y = (index / kFaceColumns) * kFaceCell;
  return CRect(x, y, x + kFaceCell, y + kFaceCell);
}

CSize FacePickerSize(int count) {
  if (count < 0) count = 0;
  // Rounds up: 21 faces need 3 rows, and none give height 0.
  int rows = (count + kFaceColumns - 1) / kFaceColumns;
  return CSize(kFaceColumns * kFaceCell, rows * kFaceCell);
}

CPoint FacePickerOrigin(const CRect& faceButton, const CSize& picker) {
  return CPoint(faceButton.right - picker.cx, faceButton.top - picker.cy);
}

CPoint FacePickerOriginInside(const CRect& faceButton, const CSize& picker, const CRect& workArea) {
  CPoint origin = FacePickerOrigin(faceButton, picker);
  // Right and bottom are corrected before left and top, so the latter win when the picker does not
  // fit.
  if (origin.x + picker.cx > workArea.right) origin.x = workArea.right - picker.cx;
  if (origin.x < workArea.left) origin.x = workArea.left;
  if (origin.y + picker.cy > workArea.bottom) origin.y = workArea.bottom - picker.cy;
  if (origin.y < workArea.top) origin.y = workArea.top;
  return origin;
}
