// POSITION: the opaque place of an element in a list or map, as MFC code walks them.
// NULL means "no element" (the end of an iteration).
#pragma once

struct AfxPositionTag;
typedef AfxPositionTag* POSITION;

// A map's start position before the first element is found.
#define BEFORE_START_POSITION ((POSITION) - 1L)
