// Fuzz target: menu template bytes through the owner-drawn menu's reader, as the
// menu reads a resource before it makes any item.
#include <cstddef>
#include <cstdint>

#include "ui/MenuTemplate.h"

namespace {

// Every entry of a read template is whole: a popup's entries sit within the depth
// limit and only popups have entries.
void Check(const std::vector<MenuTemplateEntry>& entries, size_t depth) {
  if (!entries.empty() && depth > kMenuTemplateMaxDepth) __builtin_trap();
  for (const MenuTemplateEntry& e : entries) {
    if ((e.flags & kMenuTemplateEnd) != 0) __builtin_trap();
    if (!e.popup && !e.children.empty()) __builtin_trap();
    if (e.popup && e.command != 0) __builtin_trap();
    Check(e.children, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<MenuTemplateEntry> entries;
  if (ParseMenuTemplate(data, size, &entries)) {
    Check(entries, 1);
  } else if (!entries.empty()) {
    __builtin_trap();  // a refused template leaves nothing behind
  }
  return 0;
}
