// The owner-drawn menu's reading of a menu resource (RT_MENU, the standard
// template of version 0), apart from any menu handle: the whole template is read
// and checked before a single item is made, so a refused template leaves nothing
// behind. Portable, so that it is tested and fuzzed natively.
//
// The template: a 16-bit version (0) and a 16-bit offset from the end of that
// 4-byte header to the first entry; each entry a 16-bit option word, a 16-bit
// command id unless it opens a popup (0x10), and a NUL-terminated UTF-16 text; the
// option 0x80 ends its level. The reader never reads past the given bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MenuTemplateEntry {
  uint16_t flags;  // the option word without the end flag
  uint16_t command;  // 0 for a popup
  std::u16string text;
  bool popup;
  std::vector<MenuTemplateEntry> children;  // a popup's entries
};

// The option bits the reader interprets.
const uint16_t kMenuTemplatePopup = 0x10;
const uint16_t kMenuTemplateEnd = 0x80;
// Popups within popups deeper than this are refused (no menu nests so far, and
// the items are built level by level).
const size_t kMenuTemplateMaxDepth = 32;

// Reads the entries of the menu's top level. False (entries emptied) for a
// template that is truncated (also in the middle of a text), whose version is not
// 0, whose first entry lies beyond its end, whose popups nest deeper than
// kMenuTemplateMaxDepth, or whose levels do not all end.
bool ParseMenuTemplate(const uint8_t* bytes, size_t size, std::vector<MenuTemplateEntry>* entries);

// The same texts as 8-bit strings of code units, for tests and logs: each UTF-16 unit
// below 0x80 as itself, others as '?'.
std::string MenuTextToAscii(const std::u16string& text);
