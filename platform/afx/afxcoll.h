// The collection classes: arrays, lists and maps, as MFC code includes them.
#pragma once

#include "afx.h"
#include "CArray.h"
#include "CList.h"
#include "CMap.h"
