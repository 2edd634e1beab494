// Fuzz target: arbitrary bytes as a chat message through the markup parser, with
// the bounds every operation must keep.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ui/ChatMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  size_t shown = 0;
  for (const ChatMarkupOp& op : ParseChatMarkup(text, size, 300)) {
    if (op.kind == ChatMarkupOp::Picture && (op.face < -99 || op.face > 999)) __builtin_trap();
    if (op.kind == ChatMarkupOp::Text) {
      if (op.text.empty()) __builtin_trap();
      shown += op.text.size();
    }
    const ChatTextFormat& f = op.format;
    if (strnlen(f.face, sizeof f.face) == sizeof f.face || strnlen(f.link, sizeof f.link) == sizeof f.link)
      __builtin_trap();
    if (f.fromTag && f.height > 300) __builtin_trap();
  }
  if (shown > size) __builtin_trap();
  return 0;
}
