/*
 * Checks the text and the files that WriteLog leaves on disk, down to the byte. The fixture gives
 * each test an empty folder and a clock that copies g_now, so a test moves time by assigning that
 * global and then reads back the file named after the date. Both hooks would outlast a test, so
 * TearDown hands them null before it deletes the folder.
 */
#include "net/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

LogTime g_now;
void FixedClock(LogTime* now) { *now = g_now; }

class LogFile : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("dorq-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // WriteLog appends, so a file left under the same folder name by an earlier run would put its
    // lines in front of the expected ones.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string folder = dir.string();
    folder += static_cast<char>(fs::path::preferred_separator);
    SetLogFolderForTest(folder.c_str());
    g_now = LogTime{2016, 3, 7, 14, 5, 9};
    SetLogClockForTest(FixedClock);
  }
  void TearDown() override {
    SetLogFolderForTest(nullptr);
    SetLogClockForTest(nullptr);
    // With an error_code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Read(const char* name) {
    // Binary mode keeps \r\n as two characters on Windows too. A file that does not exist reads as
    // an empty string.
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path dir;
};

TEST_F(LogFile, LineBytesAreExact) {
  WriteLog("packet length error! len = %ld", 24L);
  WriteLog("second %s", "line");
  EXPECT_EQ(
      "2016/03/07  14:05:09  packet length error! len = 24\r\n"
      "2016/03/07  14:05:09  second line\r\n",
      Read("KSRLog20160307.log"));
}

TEST_F(LogFile, OneFilePerDay) {
  g_now = LogTime{2016, 12, 31, 23, 59, 59};
  WriteLog("before midnight");
  g_now = LogTime{2017, 1, 1, 0, 0, 0};
  WriteLog("after midnight");
  EXPECT_EQ("2016/12/31  23:59:59  before midnight\r\n", Read("KSRLog20161231.log"));
  EXPECT_EQ("2017/01/01  00:00:00  after midnight\r\n", Read("KSRLog20170101.log"));
}

TEST_F(LogFile, LongTextIsCutToOneWholeLine) {
  std::string text(6000, 'x');
  WriteLog("%s", text.c_str());
  std::string file = Read("KSRLog20160307.log");
  ASSERT_EQ(4095u, file.size());  // the line and its terminator fill 4096 chars
  EXPECT_EQ("\r\n", file.substr(file.size() - 2));
  // The prefix takes 22 characters: 10 of date, 8 of time and two double blanks. With 2 for the
  // line end, 4071 of the 6000 x are left.
  EXPECT_EQ(std::string(4095 - 22 - 2, 'x'), file.substr(22, 4095 - 24));
}

TEST_F(LogFile, ConcurrentLinesStayWhole) {
  const int kThreads = 8, kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        WriteLog("thread %d line %03d %s", t, i, "payload-payload-payload-payload");
    });
  for (auto& th : threads) th.join();

  std::istringstream file(Read("KSRLog20160307.log"));
  // getline removes the \n and leaves the \r, which the pattern must therefore match.
  std::regex shape("2016/03/07  14:05:09  thread ([0-7]) line ([0-9]{3}) "
                   "payload-payload-payload-payload\r");
  // The number each thread should log next; a lost or doubled line shows up here even if the total
  // happens to agree.
  std::vector<int> next(kThreads, 0);
  std::string line;
  int count = 0;
  while (std::getline(file, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    int t = std::stoi(m[1]);
    EXPECT_EQ(next[t]++, std::stoi(m[2]));  // each thread's lines in its own order
    ++count;
  }
  EXPECT_EQ(kThreads * kLines, count);
}

TEST_F(LogFile, UnwritableFolderLosesTheLineQuietly) {
  std::string missing = (dir / "no" / "such").string();
  missing += static_cast<char>(fs::path::preferred_separator);
  SetLogFolderForTest(missing.c_str());
  WriteLog("lost %d", 1);
  EXPECT_FALSE(fs::exists(dir / "no"));
  // A path beyond the platform's limit is lost as well.
  std::string deep = dir.string() + std::string(300, 'd');
  SetLogFolderForTest(deep.c_str());
  WriteLog("lost %d", 2);
}

}  // namespace
