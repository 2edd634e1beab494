// The lobby's command line, field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/LaunchParams.h"

namespace {

// One row of the table: a command line, the result the parser must return and the value it must
// leave in each field, refused lines included. The line's fifth field has no member here, since it
// ends up in LobbyValue, which the second test checks.
struct LaunchCase {
  const char* name;
  // A std::string and not a plain pointer, because some rows are joined from pieces built by
  // Repeat, and those must live as long as the table.
  std::string line;
  LaunchParseResult result;
  int32_t gameId, roomId;
  // Unsigned, because the number in the text is reduced to 32 bits: "-2" is expected as
  // 0xFFFFFFFE, and 4294967296, one past the largest value, as 0.
  uint32_t lobbyWindow;
  // A refused line leaves -1 in tableNo and chairNo, since 0 could be taken for a real seat, and 0
  // in the others. Its port is 0 too, while an accepted line without a usable port gets
  // kDefaultServerPort.
  int32_t userId, tableNo, chairNo, lookOn, relaunched, port;
  // Texts are kept up to 31 bytes for the address and 127 for the title; what is longer is cut and
  // the line is still accepted.
  std::string address, title;
};

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// The fields in a line run game id, address, room, lobby window, lobby value, user, table, chair,
// look-on, relaunched, title, port. Nine are enough, eight are refused. The port is read as
// leading digits and then checked for range, so "443x" gives 443, while "abc", "0", "-5" and
// "70000" give the default.
TEST(LaunchParams, CommandLineTable) {
  // The rows are filled by position, so a new member of LaunchCase needs a value at the same place
  // in each row, or the later numbers silently shift.
  const LaunchCase cases[] = {
      {"twelve fields", "\"7|10.0.0.5|21|655362|99|1001|3|2|0|0|Title|5000\"", LAUNCH_OK, 7, 21, 655362, 1001, 3,
       2, 0, 0, 5000, "10.0.0.5", "Title"},
      {"nine fields", "\"7|host|21|100|99|1001|3|2|1\"", LAUNCH_OK, 7, 21, 100, 1001, 3, 2, 1, 0, kDefaultServerPort,
       "host", ""},
      {"eleven fields", "\"7|host|21|100|99|1001|3|2|0|1|T\"", LAUNCH_OK, 7, 21, 100, 1001, 3, 2, 0, 1,
       kDefaultServerPort, "host", "T"},
      {"eleven and a trailing bar", "\"7|host|21|100|99|1001|3|2|0|1|T|\"", LAUNCH_OK, 7, 21, 100, 1001, 3, 2, 0, 1,
       kDefaultServerPort, "host", "T"},
      {"no quotes", "7|host|21|100|99|1001|3|2|0|0|T|6000", LAUNCH_OK, 7, 21, 100, 1001, 3, 2, 0, 0, 6000, "host",
       "T"},
      {"no closing quote", "\"7|host|21|100|99|1001|3|2|0|0|T|6000", LAUNCH_OK, 7, 21, 100, 1001, 3, 2, 0, 0, 6000,
       "host", "T"},
      {"eight fields", "\"7|host|21|100|99|1001|3|2\"", LAUNCH_NOT_FROM_LOBBY, 0, 0, 0, 0, -1, -1, 0, 0, 0, "", ""},
      {"empty", "", LAUNCH_NOT_FROM_LOBBY, 0, 0, 0, 0, -1, -1, 0, 0, 0, "", ""},
      {"lone quote", "\"", LAUNCH_NOT_FROM_LOBBY, 0, 0, 0, 0, -1, -1, 0, 0, 0, "", ""},
      {"two quotes", "\"\"", LAUNCH_NOT_FROM_LOBBY, 0, 0, 0, 0, -1, -1, 0, 0, 0, "", ""},
      {"program path only", "\"C:\\Games\\dorq.exe\"", LAUNCH_NOT_FROM_LOBBY, 0, 0, 0, 0, -1, -1, 0, 0, 0, "", ""},
      {"port 0", "\"7|h|21|1|9|1001|3|2|0|0|T|0\"", LAUNCH_OK, 7, 21, 1, 1001, 3, 2, 0, 0, kDefaultServerPort, "h",
       "T"},
      {"port abc", "\"7|h|21|1|9|1001|3|2|0|0|T|abc\"", LAUNCH_OK, 7, 21, 1, 1001, 3, 2, 0, 0, kDefaultServerPort,
       "h", "T"},
      {"port empty", "\"7|h|21|1|9|1001|3|2|0|0|T|\"", LAUNCH_OK, 7, 21, 1, 1001, 3, 2, 0, 0, kDefaultServerPort, "h",
       "T"},
      {"port with text after digits", "\"7|h|21|1|9|1001|3|2|0|0|T|443x\"", LAUNCH_OK, 7, 21, 1, 1001, 3, 2, 0, 0,
       443, "h", "T"},
      {"port out of range", "\"7|h|21|1|9|1001|3|2|0|0|T|70000\"", LAUNCH_OK, 7, 21, 1, 1001, 3, 2, 0, 0,
       kDefaultServerPort, "h", "T"},
      {"negative port", "\"7|h|21|1|9|1001|3|2|0|0|T|-5\"", LAUNCH_OK, 7, 21, 1, 1001, 3, 2, 0, 0,
       kDefaultServerPort, "h", "T"},
      {"large unsigned window", "\"7|h|21|4294967295|9|1001|3|2|0|0|T|1\"", LAUNCH_OK, 7, 21, 4294967295u, 1001, 3,
       2, 0, 0, 1, "h", "T"},
      {"window above 2^31", "\"7|h|21|3000000000|9|1001|3|2|0|0|T|1\"", LAUNCH_OK, 7, 21, 3000000000u, 1001, 3, 2,
       0, 0, 1, "h", "T"},
      {"signed window", "\"7|h|21|-2|9|1001|3|2|0|0|T|1\"", LAUNCH_OK, 7, 21, 0xFFFFFFFEu, 1001, 3, 2, 0, 0, 1, "h",
       "T"},
      {"window beyond 32 bits", "\"7|h|21|4294967296|9|1001|3|2|0|0|T|1\"", LAUNCH_OK, 7, 21, 0, 1001, 3, 2, 0, 0,
       1, "h", "T"},
      {"number overflow", "\"99999999999999999999|h|21|1|9|1001|3|2|0|0|T|1\"", LAUNCH_OK, 0, 21, 1, 1001, 3, 2, 0,
       0, 1, "h", "T"},
      {"blanks and signs", "\" 7| h |+21|1|9|-1001|3|2|0|0|T|1\"", LAUNCH_OK, 7, 21, 1, -1001, 3, 2, 0, 0, 1, " h ",
       "T"},
      {"more than 30 fields", "\"7|h|21|1|9|1001|3|2|0|0|T|1" + std::string(40, '|') + "x\"", LAUNCH_OK, 7, 21, 1,
       1001, 3, 2, 0, 0, 1, "h", "T"},
      {"over-long texts", "\"7|" + Repeat('a', 40) + "|21|1|9|1001|3|2|0|0|" + Repeat('t', 200) + "|1\"", LAUNCH_OK,
       7, 21, 1, 1001, 3, 2, 0, 0, 1, Repeat('a', 31), Repeat('t', 127)},
      // 126 bytes, then a two-byte character that no longer fits the 127 kept.
      {"title cut at a character", "\"7|h|21|1|9|1001|3|2|0|0|" + Repeat('t', 126) + "\xCB\xAB|1\"", LAUNCH_OK, 7,
       21, 1, 1001, 3, 2, 0, 0, 1, "h", Repeat('t', 126)},
      // The trail byte 0x7C of a GBK character is no separator.
      {"GBK title with a bar byte", "\"7|h|21|1|9|1001|3|2|0|0|\xB1\x7C\xCB\xAB|1\"", LAUNCH_OK, 7, 21, 1, 1001, 3,
       2, 0, 0, 1, "h", "\xB1\x7C\xCB\xAB"},
  };
  // The row's name goes into the trace, as the checks below fail on the same source lines for
  // every row.
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchParams p;
    // Fills the record with a pattern first, so that a field the parser leaves alone shows up as
    // 0x5A bytes and not as a zero that happens to match.
    memset(&p, 0x5A, sizeof p);
    // A wrong result ends the whole test here, because the fields would then tell nothing; the
    // rows after it are not run.
    ASSERT_EQ(c.result, ParseLaunchLine(c.line.c_str(), &p));
    EXPECT_EQ(c.gameId, p.GameId);
    EXPECT_EQ(c.address, p.ServerAddress);
    EXPECT_EQ(c.roomId, p.RoomId);
    EXPECT_EQ(c.lobbyWindow, p.LobbyWindow);
    EXPECT_EQ(c.userId, p.UserId);
    EXPECT_EQ(c.tableNo, p.TableNo);
    EXPECT_EQ(c.chairNo, p.ChairNo);
    EXPECT_EQ(c.lookOn, p.LookOn);
    EXPECT_EQ(c.relaunched, p.Relaunched);
    EXPECT_EQ(c.title, p.WindowTitle);
    EXPECT_EQ(c.port, p.ServerPort);
  }
}

TEST(LaunchParams, LobbyValuePassesThroughAndNullLineIsNotFromLobby) {
  LaunchParams p;
  ASSERT_EQ(LAUNCH_OK, ParseLaunchLine("\"1|h|2|3|-123456|5|6|1|0\"", &p));
  EXPECT_EQ(-123456, p.LobbyValue);
  // Uses the record that the accepted line has just filled. Its table 6, chair 1 and default port
  // must be overwritten by the refusal, not kept.
  EXPECT_EQ(LAUNCH_NOT_FROM_LOBBY, ParseLaunchLine(nullptr, &p));
  EXPECT_EQ(-1, p.TableNo);
  EXPECT_EQ(-1, p.ChairNo);
  EXPECT_EQ(0, p.ServerPort);
}

// Formats a parsed record and parses it again. Two fields change on the way: look-on goes from 1
// to 0 and relaunched from 0 to 1. The rest must come back as it was.
TEST(LaunchParams, RelaunchLineParsesBackAsASeatedCopy) {
  LaunchParams p;
  ASSERT_EQ(LAUNCH_OK, ParseLaunchLine("\"7|game.example|21|3000000000|99|1001|3|2|1|0|\xCB\xAB|5000\"", &p));
  CString line = FormatRelaunchLine(p);
  EXPECT_STREQ("\"7|game.example|21|3000000000|99|1001|3|2|0|1|\xCB\xAB|5000\"", line);
  LaunchParams back;
  ASSERT_EQ(LAUNCH_OK, ParseLaunchLine(line, &back));
  EXPECT_EQ(0, back.LookOn);
  EXPECT_EQ(1, back.Relaunched);
  // 3000000000 lies above 2^31, so this holds only if the window is written as an unsigned number.
  EXPECT_EQ(p.LobbyWindow, back.LobbyWindow);
  EXPECT_STREQ(p.WindowTitle, back.WindowTitle);
  // Texts that fill their fields are written only up to the fields' ends.
  memset(p.ServerAddress, 'a', sizeof p.ServerAddress);
  memset(p.WindowTitle, 't', sizeof p.WindowTitle);
  // Neither text has a terminator now, so the formatter must stop at the end of each array. The
  // parser then cuts to 31 and 127 bytes, the same limits as in the table's over-long row.
  ASSERT_EQ(LAUNCH_OK, ParseLaunchLine(FormatRelaunchLine(p), &back));
  EXPECT_EQ(std::string(31, 'a'), back.ServerAddress);
  EXPECT_EQ(std::string(127, 't'), back.WindowTitle);
}

}  // namespace
