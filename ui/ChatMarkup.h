// The chat markup: the one text form in which every line of the chat history
// arrives (chat lines, game texts, faces, notice files). A message is GBK text cut
// before every '<'; a piece that starts with '<' and holds a '>' begins with a tag
// that sets the format of the text behind it and may insert a face picture.
//
// Inside a tag there are six keys of two characters, "s=" height in twips, "c="
// colour (a decimal COLORREF), "f=" face name, "l=" link target, "e=" effect
// letters (u underline, b bold, i italic, l link, p the p flag) and "z=" face
// picture number. Only the first occurrence of a key in the tag is looked at, and
// it counts only after a blank, a comma or the opening '<'. Text values end at the
// next comma or at the closing '>'. A tag without a key (<>) gives the plain values:
// 180 twips, black, the default face, no effects.
//
// ParseChatMarkup turns a message into the operations that show it, in order; it is
// pure and reads nothing outside the bytes it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Effect bits of a text run (the values of the Rich Edit effects they become).
enum : uint32_t {
  kChatBold = 0x01,
  kChatItalic = 0x02,
  kChatUnderline = 0x04,
  kChatLink = 0x20,
};

const int kChatFaceNameSize = 32;    // with its terminator
const int kChatLinkTargetSize = 256; // with its terminator
const int32_t kChatPlainHeight = 180;     // twips, when a tag gives none
const int32_t kChatDefaultMaxHeight = 2000;
// "宋体" in GBK, written as bytes so that the native build (UTF-8 literals) holds the
// same face name as the program.
extern const char kChatDefaultFace[];

struct ChatTextFormat {
  // false: the control's default character format with every effect off; the
  // fields below are then unused.
  bool fromTag = false;
  int32_t height = 0;  // twips
  uint32_t color = 0;  // COLORREF: red in bits 0-7
  char face[kChatFaceNameSize] = {};
  char link[kChatLinkTargetSize] = {};
  bool pFlag = false;
  uint32_t effects = 0;  // kChat... bits
};

struct ChatMarkupOp {
  enum Kind {
    Picture,     // insert face picture `face` at the end of the text
    Text,        // append `text` and give it `format`
    LinkRecord,  // remember `format` under the visible text `text` (link runs)
  };
  Kind kind = Text;
  int face = 0;
  std::string text;
  ChatTextFormat format;
};

// Heights that a tag gives are bounded by maxHeight (no lower bound); the plain
// 180 of a tag without "s=" is not.
std::vector<ChatMarkupOp> ParseChatMarkup(const char* text, size_t length,
                                          int32_t maxHeight = kChatDefaultMaxHeight);
