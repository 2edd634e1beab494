// The emoticon picker's arithmetic: faces are numbered bitmap files of the lobby's
// face folder ("12.bmp" is face 12), shown ten to a row in cells of 24 pixels, at
// most 256 of them. Portable.
#pragma once

#include "platform/afx/Geometry.h"

const int kFaceColumns = 10;
const int kFaceCell = 24;
const int kMaxFaces = 256;
// Faces whose buttons answer a click: their number is the button's id.
const int kFirstFaceId = 1;
const int kLastFaceId = 256;
// The size of a face picture in the picker's image list.
const int kFaceImageSize = 20;

// The face number of a file name: the decimal number it starts with; 0 when there
// is none, when it is 0 or less, or when it is too large to be a control's id
// (such a file is no face).
int FaceNumberOfFile(const char* fileName);

// Button i of the picker, in its client area.
CRect FaceButtonRect(int index);
// The picker for count faces: 240 wide, 24 per row begun.
CSize FacePickerSize(int count);
// The picker's place on the screen: its bottom-right corner at the top-right
// corner of the face button (screen coordinates).
CPoint FacePickerOrigin(const CRect& faceButton, const CSize& picker);
// That place moved just enough for the whole picker to lie inside a work area (the
// pane's monitor's, in screen coordinates): a button at the screen's edge, as in a
// maximised window whose frame reaches past the screen, would cut the picker off.
// A picker larger than the work area keeps its left and top edges inside.
CPoint FacePickerOriginInside(const CRect& faceButton, const CSize& picker, const CRect& workArea);
