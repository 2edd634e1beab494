// OpenURL against a local web server that a CTest fixture starts (its folder comes
// in DORQ_HTTP_FIXTURE, a Linux path that Wine shows under Z:).
#include <gtest/gtest.h>

#include <afxinet.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string BaseUrl() {
  const char* dir = getenv("DORQ_HTTP_FIXTURE");
  if (dir == nullptr) return "";
  std::ifstream in(std::string("Z:") + dir + ".port");
  int port = 0;
  in >> port;
  return port > 0 ? "http://127.0.0.1:" + std::to_string(port) : "";
}

class InternetSessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    base = BaseUrl();
    ASSERT_FALSE(base.empty()) << "DORQ_HTTP_FIXTURE does not name a running server";
  }
  std::string base;
};

TEST_F(InternetSessionTest, BinaryDownloadReadInPiecesIsByteExact) {
  CInternetSession session(NULL, 1, PRE_CONFIG_INTERNET_ACCESS);
  // The notice download's address form: two slashes after the host.
  std::string url = base + "//body.bin";
  CStdioFile* file = session.OpenURL(url.c_str(), 1, INTERNET_FLAG_TRANSFER_BINARY);
  ASSERT_NE(nullptr, file);
  CHttpFile* http = DYNAMIC_DOWNCAST(CHttpFile, file);
  ASSERT_NE(nullptr, http);
  DWORD status = 0;
  ASSERT_TRUE(http->QueryInfoStatusCode(status));
  EXPECT_EQ(200u, status);

  std::string got;
  char piece[1023];
  UINT n;
  int pieces = 0;
  while ((n = file->Read(piece, sizeof(piece))) > 0) {
    got.append(piece, n);
    ++pieces;
    // Every piece but the last is full, so a prefix check on the first one is sound.
    if (got.size() < 5000) {
      EXPECT_EQ(sizeof(piece), n);
    }
  }
  EXPECT_EQ(5, pieces);
  ASSERT_EQ(5000u, got.size());
  for (int i = 0; i < 5000; ++i)
    ASSERT_EQ((char)((i * 7 + 3) % 256), got[i]) << "byte " << i;
  file->Close();
  delete file;
  session.Close();
}

TEST_F(InternetSessionTest, LinesAndPiecesMixed) {
  CInternetSession session;
  CStdioFile* file = session.OpenURL((base + "/notice.txt").c_str(), 1, INTERNET_FLAG_TRANSFER_BINARY);
  char head[8];
  ASSERT_EQ(8u, file->Read(head, 8));
  EXPECT_EQ(0, _strnicmp(head, "<NOTIFY>", 8));
  CString line;
  ASSERT_TRUE(file->ReadString(line));
  EXPECT_STREQ("first line", (LPCTSTR)line);
  ASSERT_TRUE(file->ReadString(line));
  EXPECT_STREQ("second line", (LPCTSTR)line);
  ASSERT_TRUE(file->ReadString(line));
  EXPECT_STREQ("", (LPCTSTR)line);
  char rest[64];
  UINT n = file->Read(rest, sizeof(rest));
  EXPECT_EQ(std::string("last line without end"), std::string(rest, n));
  EXPECT_FALSE(file->ReadString(line));
  delete file;  // deleting an open file closes it
}

TEST_F(InternetSessionTest, MissingPageIsAnAnswerNotAnException) {
  LONG before = AfxGetOpenInternetHandleCount();
  {
    CInternetSession session;
    CStdioFile* file = session.OpenURL((base + "/no-such-file.txt").c_str(), 1, INTERNET_FLAG_TRANSFER_BINARY);
    EXPECT_EQ(before + 2, AfxGetOpenInternetHandleCount()) << "the session's and the file's";
    DWORD status = 0;
    ASSERT_TRUE(static_cast<CHttpFile*>(file)->QueryInfoStatusCode(status));
    EXPECT_EQ(404u, status);
    delete file;
    EXPECT_EQ(before + 1, AfxGetOpenInternetHandleCount());
  }
  EXPECT_EQ(before, AfxGetOpenInternetHandleCount());
}

TEST_F(InternetSessionTest, UnreachableOrBadAddressesThrow) {
  CInternetSession session;
  const LONG withSession = AfxGetOpenInternetHandleCount();
  // Port 1 on the loopback has no listener; the second is no address at all.
  for (const char* url : {"http://127.0.0.1:1/x.txt", "no address"}) {
    bool caught = false;
    try {
      CStdioFile* file = session.OpenURL(url, 1, INTERNET_FLAG_TRANSFER_BINARY);
      delete file;
    } catch (CInternetException* e) {
      caught = true;
      EXPECT_NE(0u, e->m_dwError) << url;
      EXPECT_EQ(1u, e->m_dwContext);
      e->Delete();
    }
    EXPECT_TRUE(caught) << url;
    EXPECT_EQ(withSession, AfxGetOpenInternetHandleCount()) << "no file's handle is left open: " << url;
  }
}

}  // namespace
