#include "ui/ChatMarkup.h"

#include <cstring>

const char kChatDefaultFace[] = "\xCB\xCE\xCC\xE5";

namespace {

const size_t kNone = (size_t)-1;

// A tag: tag[0] is '<', tag[len - 1] the first '>'.
struct Tag {
  const char* p;
  size_t len;
  size_t close() const { return len - 1; }
};

// Where the value of key starts, or kNone when the key is absent: only its first
// occurrence is looked at, and only after a blank, a comma or the '<'.
size_t FindKey(const Tag& tag, const char key[2]) {
  for (size_t i = 1; i + 1 < tag.len; ++i) {
    if (tag.p[i] == key[0] && tag.p[i + 1] == key[1]) {
      char before = tag.p[i - 1];
      return before == ' ' || before == ',' || before == '<' ? i + 2 : kNone;
    }
  }
  return kNone;
}

bool IsAtoiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal number as the C library reads one (blanks, a sign, digits up to the
// first other character; no digits give 0), within [p, end), saturated to 32 bits.
int32_t ReadNumber(const char* p, const char* end) {
  while (p < end && IsAtoiSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  int64_t v = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > (int64_t)INT32_MAX + 1) v = (int64_t)INT32_MAX + 1;  // no overflow, any length
  }
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  return (int32_t)v;
}

// A text value: from start to the next comma of the tag, or to its '>'; at most
// size - 1 bytes, zero-terminated into out.
void ReadText(const Tag& tag, size_t start, char* out, size_t size) {
  size_t end = start;
  while (end < tag.close() && tag.p[end] != ',') ++end;
  size_t n = end - start;
  if (n > size - 1) n = size - 1;
  memcpy(out, tag.p + start, n);
  out[n] = 0;
}

void CopyText(char* out, size_t size, const char* text) {
  size_t n = strlen(text);
  if (n > size - 1) n = size - 1;
  memcpy(out, text, n);
  out[n] = 0;
}

// Reads every key of the tag into fmt; returns the face picture's number through
// face (true when the tag asks for one).
bool ParseTag(const Tag& tag, int32_t maxHeight, ChatTextFormat& fmt, int& face) {
  fmt.fromTag = true;
  size_t at = FindKey(tag, "s=");
  if (at == kNone) {
    fmt.height = kChatPlainHeight;
  } else {
    int32_t h = ReadNumber(tag.p + at, tag.p + tag.close());
    fmt.height = h > maxHeight ? maxHeight : h;
  }
  at = FindKey(tag, "c=");
  fmt.color = at == kNone ? 0 : (uint32_t)ReadNumber(tag.p + at, tag.p + tag.close());
  at = FindKey(tag, "f=");
  if (at == kNone)
    CopyText(fmt.face, sizeof fmt.face, kChatDefaultFace);
  else
    ReadText(tag, at, fmt.face, sizeof fmt.face);
  at = FindKey(tag, "l=");
  if (at == kNone)
    fmt.link[0] = 0;
  else
    ReadText(tag, at, fmt.link, sizeof fmt.link);
  at = FindKey(tag, "e=");
  if (at != kNone) {
    for (size_t i = at; i < tag.close() && tag.p[i] != ','; ++i) {
      switch (tag.p[i]) {
        case 'u': fmt.effects |= kChatUnderline; break;
        case 'b': fmt.effects |= kChatBold; break;
        case 'i': fmt.effects |= kChatItalic; break;
        case 'l': fmt.effects |= kChatLink; break;
        case 'p': fmt.pFlag = true; break;
        default: break;
      }
    }
  }
  at = FindKey(tag, "z=");
  if (at == kNone) return false;
  size_t n = tag.close() - at;
  if (n > 3) n = 3;
  face = ReadNumber(tag.p + at, tag.p + at + n);
  return true;
}

void AppendPiece(const char* p, size_t n, int32_t maxHeight, std::vector<ChatMarkupOp>& ops) {
  if (n == 0) return;
  ChatTextFormat fmt;
  const char* text = p;
  size_t textLen = n;
  if (p[0] == '<') {
    const void* gt = memchr(p, '>', n);
    if (gt != nullptr) {
      Tag tag = {p, (size_t)((const char*)gt - p) + 1};
      int face = 0;
      if (ParseTag(tag, maxHeight, fmt, face)) {
        ChatMarkupOp op;
        op.kind = ChatMarkupOp::Picture;
        op.face = face;
        ops.push_back(op);
      }
      text = p + tag.len;
      textLen = n - tag.len;
    }
  }
  if (textLen > 0) {
    ChatMarkupOp op;
    op.kind = ChatMarkupOp::Text;
    op.text.assign(text, textLen);
    op.format = fmt;
    ops.push_back(std::move(op));
  }
  if (fmt.effects & kChatLink) {
    ChatMarkupOp op;
    op.kind = ChatMarkupOp::LinkRecord;
    op.text.assign(text, textLen);
    op.format = fmt;
    ops.push_back(std::move(op));
  }
}

}  // namespace

std::vector<ChatMarkupOp> ParseChatMarkup(const char* text, size_t length, int32_t maxHeight) {
  std::vector<ChatMarkupOp> ops;
  if (text == nullptr) return ops;
  size_t start = 0;
  while (start < length) {
    // A piece runs to the next '<' after its first byte.
    size_t end = start + 1;
    while (end < length && text[end] != '<') ++end;
    AppendPiece(text + start, end - start, maxHeight, ops);
    start = end;
  }
  return ops;
}
