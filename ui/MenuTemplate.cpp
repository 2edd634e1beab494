#include "ui/MenuTemplate.h"

namespace {

class Reader {
public:
  Reader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size), m_pos(0) {}
  bool Word(uint16_t* out) {
    if (m_size - m_pos < 2) return false;
    *out = (uint16_t)(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return true;
  }
  bool Text(std::u16string* out) {
    out->clear();
    for (;;) {
      uint16_t unit;
      if (!Word(&unit)) return false;
      if (unit == 0) return true;
      out->push_back((char16_t)unit);
    }
  }
  bool Skip(size_t n) {
    if (m_size - m_pos < n) return false;
    m_pos += n;
    return true;
  }
  bool AtEnd() const { return m_pos >= m_size; }

private:
  const uint8_t* m_bytes;
  size_t m_size;
  size_t m_pos;
};

struct Level {
  std::vector<MenuTemplateEntry>* entries;
  bool ended;
};

}  // namespace

bool ParseMenuTemplate(const uint8_t* bytes, size_t size, std::vector<MenuTemplateEntry>* entries) {
  entries->clear();
  if (bytes == nullptr) return false;
  Reader reader(bytes, size);
  uint16_t version = 0, offset = 0;
  if (!reader.Word(&version) || !reader.Word(&offset) || version != 0 || !reader.Skip(offset)) return false;

  // The open levels, innermost last. Each popup's entries live inside its parent's
  // entry, which stays where it is until the whole template has been read, because
  // an entry is appended to a level only while that level is the innermost.
  std::vector<Level> open;
  open.push_back(Level{entries, false});
  while (!open.empty()) {
    uint16_t option = 0;
    if (!reader.Word(&option)) break;
    MenuTemplateEntry entry;
    entry.popup = (option & kMenuTemplatePopup) != 0;
    entry.flags = (uint16_t)(option & ~kMenuTemplateEnd);
    entry.command = 0;
    if (!entry.popup && !reader.Word(&entry.command)) break;
    if (!reader.Text(&entry.text)) break;
    const bool ends = (option & kMenuTemplateEnd) != 0;
    Level& top = open.back();
    top.entries->push_back(std::move(entry));
    if (top.entries->back().popup) {
      if (open.size() >= kMenuTemplateMaxDepth) break;
      if (ends) top.ended = true;
      std::vector<MenuTemplateEntry>* children = &top.entries->back().children;
      open.push_back(Level{children, false});
      continue;
    }
    if (ends) top.ended = true;
    while (!open.empty() && open.back().ended) open.pop_back();
  }
  if (!open.empty()) {
    // Truncated, nested too deep, or a level that never ends.
    entries->clear();
    return false;
  }
  return true;
}

std::string MenuTextToAscii(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? (char)c : '?');
  return out;
}
