// The chat markup as a pure function: the operations each message gives.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ui/ChatMarkup.h"

namespace {

// The face a tag without an f key must give. It comes from the parser's own constant, so the
// expectations below follow that default.
const std::string kSong = kChatDefaultFace;

// One line per operation: "pic N", "text 'T' plain" or
// "text 'T' h=H c=C f=F l=L e=ubilp" ("link" instead of "text" for a link record).
std::string Describe(const ChatMarkupOp& op) {
  // A picture returns early, so its text and format do not appear in the line and no test here can
  // check them.
  if (op.kind == ChatMarkupOp::Picture) return "pic " + std::to_string(op.face);
  // Every kind other than Picture and Text is labelled a link here.
  std::string s = (op.kind == ChatMarkupOp::Text ? "text '" : "link '") + op.text + "'";
  const ChatTextFormat& f = op.format;
  // For text outside a tag the format's values are left out, so "plain" says only that no tag
  // applied.
  if (!f.fromTag) return s + " plain";
  s += " h=" + std::to_string(f.height) + " c=" + std::to_string(f.color) + " f=" + f.face + " l=" + f.link + " e=";
  if (f.effects & kChatUnderline) s += "u";
  if (f.effects & kChatBold) s += "b";
  if (f.effects & kChatItalic) s += "i";
  if (f.effects & kChatLink) s += "l";
  // The p flag is a field of its own and not an effect bit. Letters are added in a fixed order, so
  // "pilbu" in a message reads back as "ubilp".
  if (f.pFlag) s += "p";
  return s;
}

// Parses a copy that ends exactly where the message ends, so that the sanitizer
// sees any read past it.
std::vector<std::string> Parse(const std::string& msg, int32_t maxHeight = kChatDefaultMaxHeight) {
  std::unique_ptr<char[]> exact(new char[msg.size() == 0 ? 1 : msg.size()]);
  // No closing zero is copied, so the parser has to go by the length it is given.
  memcpy(exact.get(), msg.data(), msg.size());
  std::vector<std::string> out;
  // Describe copies what it needs into strings of its own, so the result stays valid after the
  // exact buffer is freed.
  for (const ChatMarkupOp& op : ParseChatMarkup(exact.get(), msg.size(), maxHeight)) out.push_back(Describe(op));
  return out;
}

// The expected line for a tagged run, despite the name; the untagged kind ends in "plain". The
// defaults are what a tag without keys gives. Because lines are compared as strings, e must be in
// the order Describe uses, ubilp. The colour is unsigned so that -1 in a message compares as
// 4294967295.
std::string Plain(const std::string& text, int h = 180, unsigned c = 0, const std::string& face = kSong,
                  const std::string& e = "", const std::string& link = "") {
  return "text '" + text + "' h=" + std::to_string(h) + " c=" + std::to_string(c) + " f=" + face + " l=" + link +
         " e=" + e;
}

// One table row: a message, the height bound it is parsed with, and the complete list of
// operations in order. The name appears only when the row fails.
struct Case {
  const char* name;
  std::string msg;
  int32_t maxHeight;
  std::vector<std::string> ops;
};

// The rows fix how keys are found: a key counts at the tag's start or after a comma, and only its
// first occurrence is looked at. In "<l=a?c=5,c=255>x" the first c= follows a question mark, so it
// does not count, and the later c=255 is not tried either: the colour stays 0. A height is cut to
// the maximum only when a tag sets it.
TEST(ChatMarkup, MessagesGiveTheirOperations) {
  const std::string longFace(40, 'F'), longLink(300, 'L');
  const Case cases[] = {
      {"text before a tag keeps the default format", " \xCE\xD2\xCB\xB5: <c=255>hello", 2000,
       {"text ' \xCE\xD2\xCB\xB5: ' plain", Plain("hello", 180, 255)}},
      {"a tag's height is bounded by the maximum", "<s=5000,c=0>x", 300, {Plain("x", 300)}},
      {"the plain height is not bounded", "<c=0>x", 100, {Plain("x", 180)}},
      {"a key after another character is absent", "<l=a?c=5,c=255>x", 2000, {Plain("x", 180, 0, kSong, "", "a?c=5")}},
      {"a text value runs to the next comma", "<s=200 f=Arial c=255>x", 2000, {Plain("x", 200, 255, "Arial c=255")}},
      {"a comma ends a face name", "<f=Arial,c=255>x", 2000, {Plain("x", 180, 255, "Arial")}},
      {"'<' without '>' is text", "a<b", 2000, {"text 'a' plain", "text '<b' plain"}},
      {"a tag of no key gives the plain values", "<b>c", 2000, {Plain("c")}},
      {"a face picture and no text", "<><z=12>", 2000, {"pic 12"}},
      {"a face number has at most three digits", "<z=1234>", 2000, {"pic 123"}},
      {"a picture comes before the piece's text", "<e=u,z=3>t", 2000, {"pic 3", Plain("t", 180, 0, kSong, "u")}},
      {"a link run is remembered under its text", "<e=l>link", 2000,
       {Plain("link", 180, 0, kSong, "l"), "link 'link' h=180 c=0 f=" + kSong + " l= e=l"}},
      {"every effect letter anywhere in the value", "<e=bold>x", 2000,
       {Plain("x", 180, 0, kSong, "bl"), "link 'x' h=180 c=0 f=" + kSong + " l= e=bl"}},
      {"the p flag and all effects", "<e=pilbu>x", 2000,
       {Plain("x", 180, 0, kSong, "ubilp"), "link 'x' h=180 c=0 f=" + kSong + " l= e=ubilp"}},
      {"only the empty tag adds nothing", "<>", 2000, {}},
      {"an empty message adds nothing", "", 2000, {}},
      {"only the first occurrence of a key counts", "<f=s=5,s=9>x", 2000, {Plain("x", 180, 0, "s=5")}},
      {"a comma before a key makes it count", "<,s=250>x", 2000, {Plain("x", 250)}},
      {"several tags in one message", "<c=255>red<>plain", 2000, {Plain("red", 180, 255), Plain("plain")}},
      {"'>' inside the text is shown", "<c=1>a>b", 2000, {Plain("a>b", 180, 1)}},
  };
  // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
  for (const Case& c : cases) EXPECT_EQ(c.ops, Parse(c.msg, c.maxHeight)) << c.name << ": " << c.msg;
}

// Out-of-range numbers end differently per key: a huge colour stops at 0x7FFFFFFF, a huge height
// at the row's maximum of 2000, and -5 passes as a height unchanged.
TEST(ChatMarkup, NumbersAreReadAsTheLibraryReadsThem) {
  const Case cases[] = {
      {"no digits give 0", "<s=>x", 2000, {Plain("x", 0)}},
      {"a colour without digits is black", "<c=red>x", 2000, {Plain("x")}},
      {"heights have no lower bound", "<s=-5>x", 2000, {Plain("x", -5)}},
      {"blanks and a sign before the digits", "<s= +250>x", 2000, {Plain("x", 250)}},
      {"reading stops at the first other character", "<s=12px>x", 2000, {Plain("x", 12)}},
      {"a huge height becomes the maximum", "<s=999999999999999999999>x", 2000, {Plain("x", 2000)}},
      {"a huge colour saturates", "<c=99999999999>x", 2000, {Plain("x", 180, 0x7FFFFFFFu)}},
      {"a negative colour is taken as its bits", "<c=-1>x", 2000, {Plain("x", 180, 0xFFFFFFFFu)}},
      {"a face key with no digits shows face 0", "<z=>", 2000, {"pic 0"}},
      {"the face digits stop at the tag's end", "<z=7>89", 2000, {"pic 7", Plain("89")}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ops, Parse(c.msg, c.maxHeight)) << c.name << ": " << c.msg;
}

TEST(ChatMarkup, HostileMessagesStayInsideTheirBytes) {
  const std::string longFace(40, 'F'), longLink(300, 'L');
  // 40 letters come back as 31, which with a closing zero fill the 32 bytes of a CHARFORMATA face
  // name. The link below is cut from 300 to 255.
  EXPECT_EQ(std::vector<std::string>{Plain("x", 180, 0, longFace.substr(0, 31))}, Parse("<f=" + longFace + ">x"));
  EXPECT_EQ(std::vector<std::string>({Plain("x", 180, 0, kSong, "l", longLink.substr(0, 255)),
                                      "link 'x' h=180 c=0 f=" + kSong + " l=" + longLink.substr(0, 255) + " e=l"}),
            Parse("<e=l,l=" + longLink + ">x"));
  // Unfinished tags are text; keys at the very end of the message are not read.
  for (const char* msg : {"<", "<s=", "<z=9", "<f=abc", "<e=l", "x<c=25"}) {
    std::vector<std::string> ops = Parse(msg);
    // ASSERT because back() on an empty vector is undefined.
    ASSERT_FALSE(ops.empty()) << msg;
    // Only the last operation is checked, since "x<c=25" may give the text before the '<' as one
    // of its own.
    EXPECT_EQ("plain", ops.back().substr(ops.back().size() - 5)) << msg;
  }
  // A zero byte is an ordinary byte of the given length.
  EXPECT_EQ(std::vector<std::string>({std::string("text 'a\0b' plain", 16), Plain("c", 180, 1)}),
            Parse(std::string("a\0b<c=1>c", 9)));
  // A null pointer gives no operations even with a length of 5.
  EXPECT_TRUE(ParseChatMarkup(nullptr, 5).empty());
}

}  // namespace
