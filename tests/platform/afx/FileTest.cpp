// CFile and CStdioFile as the download and settings code uses them: open flags,
// reading in pieces, cutting at the position, lines, and failures as exceptions.
#include <gtest/gtest.h>

#include <afx.h>

#include "File.h"
#include "InternetSession.h"

#include <string>

namespace {

class FileTest : public ::testing::Test {
protected:
  void SetUp() override {
    char dir[MAX_PATH];
    ::GetTempPathA(sizeof(dir), dir);
    path = std::string(dir) + "dorq_afx_file_test.txt";
    ::DeleteFileA(path.c_str());
  }
  void TearDown() override { ::DeleteFileA(path.c_str()); }

  std::string ReadAll() {
    CFile f(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    std::string s(f.GetLength(), '\0');
    if (!s.empty()) {
      EXPECT_EQ(s.size(), f.Read(&s[0], (UINT)s.size()));
    }
    return s;
  }

  std::string path;
};

TEST_F(FileTest, OpenAlwaysKeepsOldBytesUntilCutAtThePosition) {
  {
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    f.Write("0123456789", 10);
  }
  // Reopened without truncation: writing over the start keeps the tail...
  CFile f;
  ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite |
                                       CFile::shareDenyNone));
  EXPECT_EQ(10u, f.GetLength());
  f.Write("abc", 3);
  EXPECT_EQ(3u, f.GetPosition());
  // ...a second open while shared sees it...
  EXPECT_EQ("abc3456789", ReadAll());
  // ...until the file is cut where writing stopped.
  f.SetLength(f.GetPosition());
  f.Close();
  EXPECT_EQ("abc", ReadAll());
  EXPECT_EQ(CFile::hFileNull, f.m_hFile);
}

TEST_F(FileTest, ReadReturnsZeroAtTheEndAndSeekMoves) {
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    f.Write("hello world", 11);
  }
  CFile f(path.c_str(), CFile::modeRead);
  char buf[8];
  EXPECT_EQ(8u, f.Read(buf, 8));
  EXPECT_EQ(3u, f.Read(buf, 8));
  EXPECT_EQ(0u, f.Read(buf, 8));
  EXPECT_EQ(6, f.Seek(6, CFile::begin));
  EXPECT_EQ(5u, f.Read(buf, 8));
  EXPECT_EQ(std::string("world"), std::string(buf, 5));
  EXPECT_EQ(11u, f.SeekToEnd());
}

TEST_F(FileTest, FailuresToOpenAreReportedOrThrown) {
  std::string missing = path + ".missing";
  CFile f;
  CFileException e;
  EXPECT_FALSE(f.Open(missing.c_str(), CFile::modeRead, &e));
  EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, e.m_lOsError);

  bool caught = false;
  try {
    CStdioFile g(missing.c_str(), CFile::modeRead);
  } catch (CException* ex) {
    caught = true;
    CFileException* fe = DYNAMIC_DOWNCAST(CFileException, ex);
    ASSERT_NE(nullptr, fe);
    EXPECT_EQ(CFileException::fileNotFound, fe->m_cause);
    char text[256];
    EXPECT_TRUE(fe->GetErrorMessage(text, sizeof(text)));
    EXPECT_NE(nullptr, strstr(text, "dorq_afx_file_test.txt.missing"));
    ex->Delete();
  }
  EXPECT_TRUE(caught);

  // Removing what is not there throws as well.
  caught = false;
  try {
    CFile::Remove(missing.c_str());
  } catch (CFileException* ex) {
    caught = true;
    ex->Delete();
  }
  EXPECT_TRUE(caught);
}

TEST_F(FileTest, StdioLinesInTextAndBinaryMode) {
  {
    CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    f.WriteString("\xCB\xAB\xBF\xDB|a\n\nlast");  // GBK text with a '|' after it
  }
  // Text mode writes CR LF on disk.
  EXPECT_EQ("\xCB\xAB\xBF\xDB|a\r\n\r\nlast", ReadAll());

  for (UINT type : {(UINT)CFile::typeText, (UINT)CFile::typeBinary}) {
    CStdioFile f(path.c_str(), CFile::modeRead | type);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ("\xCB\xAB\xBF\xDB|a", (LPCTSTR)line);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ("", (LPCTSTR)line);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ("last", (LPCTSTR)line);
    EXPECT_FALSE(f.ReadString(line));
  }

  // The buffer form keeps the line end and stops at the buffer's size.
  CStdioFile f(path.c_str(), CFile::modeRead);
  char buf[5];
  ASSERT_NE(nullptr, f.ReadString(buf, sizeof(buf)));
  EXPECT_STREQ("\xCB\xAB\xBF\xDB", buf);
  ASSERT_NE(nullptr, f.ReadString(buf, sizeof(buf)));
  EXPECT_STREQ("|a\n", buf);
}

TEST(ExceptionTest, CaughtThroughTheBaseAndDeleted) {
  try {
    AfxThrowOleException(E_NOINTERFACE);
  } catch (CException* e) {
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(COleException)));
    EXPECT_EQ(E_NOINTERFACE, static_cast<COleException*>(e)->m_sc);
    EXPECT_EQ(E_NOINTERFACE, COleException::Process(e));
    e->Delete();
  }
  // The memory exception is static: Delete leaves it alone, and a second throw works.
  for (int i = 0; i < 2; ++i) {
    try {
      AfxThrowMemoryException();
    } catch (CMemoryException* e) {
      EXPECT_FALSE(e->m_bAutoDelete);
      EXPECT_EQ(E_OUTOFMEMORY, COleException::Process(e));
      e->Delete();
    }
  }
  try {
    AfxThrowInternetException(7, 12007);
  } catch (CInternetException* e) {
    EXPECT_EQ(12007u, e->m_dwError);
    EXPECT_EQ(7u, e->m_dwContext);
    char text[256] = "x";
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof(text)));
    EXPECT_GT(strlen(text), 0u);
    e->Delete();
  }
}

}  // namespace
