// What the card table's Windows tests share: the folders of the test card libraries,
// a busy table to paint, a count of the process's live GDI objects, and PNG files
// of what was painted.
#pragma once

#include <afxwin.h>

#include <string>

#include "client/table/TableModel.h"

namespace tabletest {

// The test program's folder, with its trailing backslash.
CString ExeFolder();
// A folder of test card pictures beside the program ("full", "notile", "zerotile"
// or "real", the platform's own library).
CString CardsFolder(const char* variant);

// The colour of a picture of the id-coded test library, and the id of a colour
// (0 for a colour that codes none).
COLORREF PictureColour(int id);
int PictureOfColour(COLORREF colour);
// The colour of the id-coded tile at a point of the table.
COLORREF TileColourAt(int x, int y);

// A table in the middle of a game: plates with names, four hands (mine face up with
// two cards raised), played cards at every seat, a part of the deal pile, the base
// label, the clock at the left seat and the tickets tip.
void DealBusyTable(CTableModel* model);
// A freshly dealt table, as players see it after the deal: four hands of 27 (mine
// sorted and face up), the clock at my seat, no played cards and no pile.
void DealFreshTable(CTableModel* model);

// Every GDI object of the process that GetObjectType still knows. Wine numbers its
// handles by table slot and accepts a handle without its generation bits, so a scan
// of the slots finds them all; Wine's GetGuiResources answers 0.
int CountLiveGdiObjects();

// Writes a top-down 32-bit picture as a PNG file; FALSE on failure.
BOOL SavePng(const char* path, const DWORD* pixels, int width, int height);

}  // namespace tabletest
