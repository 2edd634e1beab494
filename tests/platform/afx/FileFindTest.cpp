// CFileFind over a folder of its own: the pattern's matches, the current match's
// names, size and attributes, and the folder's dots and subfolders.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <map>
#include <string>

namespace {

// Each test gets a fresh scratch folder holding three bitmaps, one text file and an empty
// subfolder, and the expected counts and names come from that set. SetUp builds it through Write,
// and TearDown empties and removes it. The tests start a search with FindFile, then call
// FindNextFile before reading an entry's details.
class FileFindTest : public ::testing::Test {
protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(0u, ::GetTempPathA(MAX_PATH, temp));
    // The process id keeps concurrent runs apart, and the trailing backslash lets file names be
    // appended directly.
    folder = std::string(temp) + "dorq_filefind_" + std::to_string(::GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), NULL));
    Write("7.bmp", "1234567");
    Write("abc.bmp", "ab");
    Write("ro.bmp", "");
    Write("note.txt", "text");
    // Set only after Write, since a read-only file cannot be opened for writing.
    ASSERT_TRUE(::SetFileAttributesA((folder + "ro.bmp").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::CreateDirectoryA((folder + "sub").c_str(), NULL));
  }
  // The read-only attribute must go before DeleteFileA can succeed, and RemoveDirectoryA needs an
  // empty folder, so the parent goes last.
  void TearDown() override {
    ::SetFileAttributesA((folder + "ro.bmp").c_str(), FILE_ATTRIBUTE_NORMAL);
    for (const char* name : {"7.bmp", "abc.bmp", "ro.bmp", "note.txt"}) ::DeleteFileA((folder + name).c_str());
    ::RemoveDirectoryA((folder + "sub").c_str());
    ::RemoveDirectoryA(folder.c_str());
  }
  void Write(const char* name, const std::string& data) {
    CFile file((folder + name).c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(data.data(), (UINT)data.size());
  }
  std::string folder;
};

TEST_F(FileFindTest, WalksEveryMatchOfThePatternOnce) {
  struct Seen {
    std::string path, title;
    ULONGLONG length;
    BOOL readOnly;
  };
  std::map<std::string, Seen> seen;
  CFileFind finder;
  BOOL more = finder.FindFile((folder + "*.bmp").c_str());
  ASSERT_TRUE(more);
  EXPECT_EQ(folder, std::string(finder.GetRoot()));
  while (more) {
    // The result tells whether another match follows the one just made current, so the entry is
    // read even on FALSE. Three bitmaps give TRUE, TRUE, FALSE and three passes.
    more = finder.FindNextFile();
    seen[std::string(finder.GetFileName())] = {std::string(finder.GetFilePath()), std::string(finder.GetFileTitle()),
                                               finder.GetLength(), finder.IsReadOnly()};
  }
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ(folder + "7.bmp", seen["7.bmp"].path);
  EXPECT_EQ("7", seen["7.bmp"].title);
  EXPECT_EQ(7u, seen["7.bmp"].length);
  EXPECT_FALSE(seen["7.bmp"].readOnly);
  EXPECT_EQ(2u, seen["abc.bmp"].length);
  EXPECT_TRUE(seen["ro.bmp"].readOnly);
  // Past the last match nothing more is found.
  EXPECT_FALSE(finder.FindNextFile());
}

TEST_F(FileFindTest, FolderListingShowsDotsAndSubfolders) {
  CFileFind finder;
  BOOL more = finder.FindFile((folder + "*").c_str());
  ASSERT_TRUE(more);
  int dots = 0, folders = 0, files = 0;
  while (more) {
    more = finder.FindNextFile();
    // Tested first because "." and ".." are directories too and would otherwise raise folders to
    // 3.
    if (finder.IsDots()) {
      ++dots;
    } else if (finder.IsDirectory()) {
      ++folders;
      EXPECT_EQ("sub", std::string(finder.GetFileName()));
    } else {
      ++files;
    }
  }
  EXPECT_EQ(2, dots);
  EXPECT_EQ(1, folders);
  EXPECT_EQ(4, files);
}

TEST_F(FileFindTest, NoMatchAndNoSearchFindNothing) {
  CFileFind finder;
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_TRUE(finder.GetFileName().IsEmpty());
  EXPECT_FALSE(finder.FindFile((folder + "*.none").c_str()));
  EXPECT_FALSE(finder.FindNextFile());
  // A finder can be used again after a search.
  EXPECT_TRUE(finder.FindFile((folder + "note.txt").c_str()));
  // FALSE means no further match here, yet the single match has become current and its details can
  // be read.
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_EQ("note.txt", std::string(finder.GetFileName()));
  FILETIME ft = {};
  EXPECT_TRUE(finder.GetLastWriteTime(&ft));
  // The high half counts steps of about 429 seconds since 1601, so a present-day time cannot leave
  // it zero.
  EXPECT_NE(0u, ft.dwHighDateTime);
}

}  // namespace
