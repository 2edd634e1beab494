// In-place text helpers shared by the client and the libraries: trimming, the
// '|' split of command lines and lists, the http prefix of addresses, and the
// cutting of GBK texts to a byte limit without halving a character.
#pragma once

#include <cstddef>

#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

// Removes leading and trailing ' ' (tabs and other blanks stay) by moving the rest
// to the start of the buffer. Writes only inside the text and its terminator.
// Returns text (null stays null).
char* TrimSpaces(char* text);

// Splits text in place at '|' into at most maxParts parts: parts[i] points into
// text, each '|' that ends a part becomes a terminator. When the text ends, *rest
// (if rest is given) becomes null; when maxParts parts are taken before the end,
// *rest points behind the last cut '|' (the unsplit remainder). A '|' that is the
// trail byte of a GBK character is no separator. A null text gives 0 and leaves
// *rest alone; otherwise at least one part is stored ("" gives one empty part,
// "a|b|" three, the last one empty). maxParts below 1 counts as 1.
int SplitString(char* text, char** parts, int maxParts, char** rest);

// Prefixes "http://" unless the address already starts with "http://" or
// "https://" (either without regard to case).
void EnsureHttpPrefix(CString& url);

// "%d".
CString IntToString(int value);

// The length of the longest start of text, at most maxBytes bytes, that ends on a
// GBK character boundary (a lead byte 0x81..0xFE and its trail byte stay
// together). Stops at the terminator.
size_t GbkCutLength(const char* text, size_t maxBytes);

// Copies at most maxBytes bytes of src, cut at a character boundary, into dest
// and terminates it; the rest of dest up to destSize is zero-filled (records on
// the wire carry no stale bytes). maxBytes is lowered to destSize - 1. A null src
// copies nothing. Returns the number of bytes copied.
size_t CopyGbkText(char* dest, size_t destSize, const char* src, size_t maxBytes);

// The text of a fixed char field that may fill its field without a terminator.
CString FieldText(const char* field, size_t fieldSize);
