// The notice texts and files, the download timer's period, the silence rule and
// the timed box's styles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/GameSounds.h"
#include "net/NoticeFile.h"
#include "client/panes/TimedMsgStyle.h"

namespace {

// With the terminator a block takes 260 bytes at most. The 300 characters here lose their last 41.
TEST(NoticeBlock, KeepsAtMost259BytesWithATerminator) {
  std::string text(300, 'x');
  char* block = NewNoticeBlock(text.c_str());
  EXPECT_EQ(259u, strlen(block));
  EXPECT_EQ(std::string(259, 'x'), std::string(block));
  FreeNoticeText(block);
}

TEST(NoticeBlock, NeverHalvesADoubleByteCharacter) {
  // 258 single bytes, then one GBK character across the limit.
  std::string text = std::string(258, 'a') + "\xCB\xAB" + "tail";
  // The character would take bytes 259 and 260, one past the limit, so it is dropped whole and the
  // text ends at 258. With 257 letters before it, it ends exactly on byte 259 and stays.
  char* block = NewNoticeBlock(text.c_str());
  EXPECT_EQ(std::string(258, 'a'), std::string(block));
  FreeNoticeText(block);
  // One byte earlier the character fits whole.
  text = std::string(257, 'a') + "\xCB\xAB" + "tail";
  block = NewNoticeBlock(text.c_str());
  EXPECT_EQ(std::string(257, 'a') + "\xCB\xAB", std::string(block));
  FreeNoticeText(block);
}

TEST(NoticeBlock, NullTextIsEmptyAndTheWholeFormKeepsEverything) {
  char* block = NewNoticeBlock(nullptr);
  EXPECT_STREQ("", block);
  FreeNoticeText(block);
  std::string text(1000, 'y');
  // The whole form has no limit, so a long text must go through this function and not through
  // NewNoticeBlock.
  char* whole = NewWholeNoticeText(text.c_str());
  EXPECT_EQ(text, std::string(whole));
  FreeNoticeText(whole);
}

// A block travels as a plain number in a message, so the receiver has to find out whether the
// number is really a block. Taking one hands its ownership to the caller, and the same number is
// refused from then on, which prevents a second release.
TEST(NoticeBlock, OnlyABlockHandedOutIsTakenAndOnlyOnce) {
  char* blocks[] = {NewNoticeBlock("cut"), NewWholeNoticeText("whole")};
  char stranger[] = "not a block of ours";
  for (char* block : blocks) {
    EXPECT_EQ(block, TakeNoticeText((UINT_PTR)block));
    EXPECT_EQ(nullptr, TakeNoticeText((UINT_PTR)block)) << "taken already";
    // The taker releases the block itself with delete[], because FreeNoticeText no longer knows a
    // block that has been taken.
    delete[] block;
  }
  EXPECT_EQ(nullptr, TakeNoticeText((UINT_PTR)stranger));
  EXPECT_EQ(nullptr, TakeNoticeText(0));
  EXPECT_EQ(nullptr, TakeNoticeText((UINT_PTR)0x12345678));
  // A sender's failed post frees its own block; a value that is none is left alone.
  char* unsent = NewNoticeBlock("unsent");
  FreeNoticeText(unsent);
  // The freed pointer serves only as a number here and is not read through.
  EXPECT_EQ(nullptr, TakeNoticeText((UINT_PTR)unsent));
  FreeNoticeText(stranger);
  EXPECT_STREQ("not a block of ours", stranger);
}

// Feeds the pieces, then finishes unless a piece was refused.
BOOL Collect(const std::initializer_list<std::string>& pieces, CNoticeAccumulator* acc) {
  // A refused piece ends the feeding at once, without Finish, as a download would be broken off.
  for (const std::string& piece : pieces)
    if (!acc->Append(piece.data(), piece.size())) return FALSE;
  return acc->Finish();
}

// Fewer than eight bytes cannot be judged yet, so Append accepts "<not" and it is Finish that
// refuses it. With "<not" and "ice>x" the second piece completes the eight bytes and is refused by
// Append. The tag alone is a valid notice.
TEST(NoticeAccumulator, TagIsJudgedOnceEightBytesHaveComeHoweverThePiecesFall) {
  struct {
    const char* name;
    std::initializer_list<std::string> pieces;
    BOOL accepted;
    CNoticeAccumulator::State state;
  } cases[] = {
      {"whole", {"<notify>hello"}, TRUE, CNoticeAccumulator::COLLECTING},
      {"capitals", {"<NOTIFY>hello"}, TRUE, CNoticeAccumulator::COLLECTING},
      {"byte by byte", {"<", "n", "o", "t", "i", "f", "y", ">", "!"}, TRUE, CNoticeAccumulator::COLLECTING},
      {"split tag", {"<not", "ify>x"}, TRUE, CNoticeAccumulator::COLLECTING},
      {"just the tag", {"<notify>"}, TRUE, CNoticeAccumulator::COLLECTING},
      {"error page", {"<html><body>404</body></html>"}, FALSE, CNoticeAccumulator::REFUSED_TAG},
      {"wrong in the second piece", {"<not", "ice>x"}, FALSE, CNoticeAccumulator::REFUSED_TAG},
      {"ends before eight bytes", {"<not"}, FALSE, CNoticeAccumulator::REFUSED_TAG},
      {"empty", {}, FALSE, CNoticeAccumulator::REFUSED_TAG},
  };
  for (const auto& c : cases) {
    CNoticeAccumulator acc;
    EXPECT_EQ(c.accepted, Collect(c.pieces, &acc)) << c.name;
    EXPECT_EQ(c.state, acc.GetState()) << c.name;
    // A refusal also drops what was collected, so no part of an error page can be saved as a
    // notice.
    if (!c.accepted) {
      EXPECT_EQ(0u, acc.GetSize()) << c.name;
    }
  }
}

TEST(NoticeAccumulator, KeepsEveryByteOfANotice) {
  CNoticeAccumulator acc;
  // The explicit length keeps the zero byte in the middle, where a C string would end. The 14
  // bytes are the tag's eight, the five after it and the literal's closing zero.
  std::string body("<notify>a\0b\r\n", 14);
  // The cut after five bytes falls inside the tag, so the bytes held back for judging must be kept
  // as well.
  ASSERT_TRUE(acc.Append(body.data(), 5));
  ASSERT_TRUE(acc.Append(body.data() + 5, body.size() - 5));
  ASSERT_TRUE(acc.Finish());
  EXPECT_EQ(body, acc.GetBytes());
}

TEST(NoticeAccumulator, ADownloadPastTheLimitIsRefusedAndStaysRefused) {
  CNoticeAccumulator acc;
  std::string piece(1023, 'z');
  memcpy(&piece[0], "<notify>", 8);
  BOOL more = TRUE;
  size_t fed = 0;
  // The second condition ends the loop even if no piece is ever refused, so a missing limit fails
  // the test instead of running on.
  while (more && fed <= kMaxNoticeBytes + piece.size()) {
    more = acc.Append(piece.data(), piece.size());
    fed += piece.size();
  }
  EXPECT_FALSE(more);
  EXPECT_GT(fed, kMaxNoticeBytes);
  EXPECT_EQ(CNoticeAccumulator::REFUSED_SIZE, acc.GetState());
  // A single byte would fit again once the contents are dropped, so the refusal has to be
  // remembered.
  EXPECT_FALSE(acc.Append("x", 1));
  EXPECT_FALSE(acc.Finish());
  EXPECT_EQ(0u, acc.GetSize());
}

// The limit itself is still allowed. Only a byte beyond it is refused.
TEST(NoticeAccumulator, ExactlyTheLimitIsANotice) {
  CNoticeAccumulator acc;
  std::string body(kMaxNoticeBytes, 'q');
  memcpy(&body[0], "<notify>", 8);
  ASSERT_TRUE(acc.Append(body.data(), body.size()));
  EXPECT_TRUE(acc.Finish());
}

TEST(NoticeNames, EachDownloadHasItsOwnLocalFile) {
  EXPECT_STREQ("C:\\g\\temp\\3_7_1.txt", (LPCTSTR)MakeNoticeLocalName("C:\\g\\temp\\", 3, 7, 1));
  // The last number alone tells two downloads of the same notice apart, so neither overwrites the
  // other's file.
  EXPECT_STRNE((LPCTSTR)MakeNoticeLocalName("t\\", 3, 7, 1), (LPCTSTR)MakeNoticeLocalName("t\\", 3, 7, 2));
  EXPECT_STREQ("/notify/game/7.txt", (LPCTSTR)MakeNoticePath(7));
  EXPECT_STREQ("/notify/game/-1.txt", (LPCTSTR)MakeNoticePath(-1));
}

TEST(NoticeNames, OnlyTheFramesRoadKeepsAHostsOwnScheme) {
  // Host and path joined by '/' as they are (the path begins with one already);
  // the game-frame library's rooms may store the host with its scheme.
  const struct {
    const char* host;
    const char* frame;
    const char* client;
  } cases[] = {
      {"n.example", "http://n.example//notify/game/7.txt", "http://n.example//notify/game/7.txt"},
      {"n.example/", "http://n.example///notify/game/7.txt", "http://n.example///notify/game/7.txt"},
      {"http://n.example", "http://n.example//notify/game/7.txt", "http://http://n.example//notify/game/7.txt"},
      {"HTTP://n.example/", "HTTP://n.example///notify/game/7.txt", "http://HTTP://n.example///notify/game/7.txt"},
      {"https://n.example", "https://n.example//notify/game/7.txt", "http://https://n.example//notify/game/7.txt"},
      {"http:/n.example", "http://http:/n.example//notify/game/7.txt", "http://http:/n.example//notify/game/7.txt"},
      {"", "http:////notify/game/7.txt", "http:////notify/game/7.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.frame, (LPCTSTR)MakeNoticeUrl(c.host, "/notify/game/7.txt", TRUE)) << c.host;
    EXPECT_STREQ(c.client, (LPCTSTR)MakeNoticeUrl(c.host, "/notify/game/7.txt", FALSE)) << c.host;
  }
  // Null counts as empty for both parts, which leaves the prefix and the joining slash.
  EXPECT_STREQ("http:///", (LPCTSTR)MakeNoticeUrl(nullptr, nullptr, TRUE));
}

// Sound 2009 is the pass knock. The second setting mutes it alone, while the first mutes every
// sound whatever the second says.
TEST(GameSounds, SilenceKeepsEverythingQuietAndSilenceForPassOnlyTheKnock) {
  struct {
    int32_t silence, silenceForPass;
    UINT id;
    BOOL silenced;
  } cases[] = {
      {0, 0, 2003, FALSE}, {0, 0, 2009, FALSE}, {1, 0, 2003, TRUE},   {1, 0, 2009, TRUE},
      {0, 1, 2009, TRUE},  {0, 1, 2004, FALSE}, {0, 1, 29002, FALSE}, {1, 1, 2015, TRUE},
  };
  for (const auto& c : cases) {
    GameSettings settings = {0, c.silence, c.silenceForPass, 0};
    EXPECT_EQ(c.silenced, IsGameSoundSilenced(settings, c.id))
        << c.silence << c.silenceForPass << " sound " << c.id;
  }
}

// The style is matched as a whole value and not bit by bit. Only 0, 1, 16 and 48 have an icon; any
// other tested value, -1 included, gives icon 0 with cancel enabled.
TEST(TimedMsgStyle, IconAndCancelByStyle) {
  struct {
    int style;
    UINT icon;
    BOOL cancel;
  } cases[] = {{0, 32516, FALSE}, {1, 32514, TRUE}, {16, 32513, FALSE}, {48, 32515, FALSE},
               {2, 0, TRUE},      {-1, 0, TRUE},    {64, 0, TRUE}};
  for (const auto& c : cases) {
    TimedMsgLook look = GetTimedMsgLook(c.style);
    EXPECT_EQ(c.icon, look.SystemIcon) << c.style;
    EXPECT_EQ(c.cancel, look.CancelEnabled) << c.style;
  }
}

}  // namespace
