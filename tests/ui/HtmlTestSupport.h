// What the HTML view and link command tests share under Wine: an allow-list file of
// the tests, and the local web servers of the ctest fixtures with their logs.
#pragma once

#include <afxhtml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/AllowListFixture.h"

namespace htmltest {

// An allow-list file of the test's own in the temp folder.
class AllowListFile {
public:
  explicit AllowListFile(const std::vector<uint8_t>& bytes) { Write(bytes); }
  explicit AllowListFile(std::initializer_list<std::vector<uint8_t>> records) {
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& r : records) all.insert(all.end(), r.begin(), r.end());
    Write(all);
  }
  ~AllowListFile() { ::DeleteFileA(path_.c_str()); }
  AllowListFile(const AllowListFile&) = delete;
  AllowListFile& operator=(const AllowListFile&) = delete;
  const char* path() const { return path_.c_str(); }

private:
  void Write(const std::vector<uint8_t>& bytes) {
    char folder[MAX_PATH], file[MAX_PATH];
    ::GetTempPathA(sizeof folder, folder);
    ::GetTempFileNameA(folder, "dom", 0, file);
    path_ = file;
    FILE* out = fopen(file, "wb");
    if (out != nullptr) {
      fwrite(bytes.data(), 1, bytes.size(), out);
      fclose(out);
    }
  }
  std::string path_;
};

// A web server of a ctest fixture: the variable names its folder, beside which lie
// the folder's .port and .log files.
class WebServer {
public:
  explicit WebServer(const char* variable) {
    const char* dir = getenv(variable);
    if (dir != nullptr) base_ = std::string("Z:") + dir;
    std::ifstream in(base_ + ".port");
    in >> port_;
  }
  bool Running() const { return port_ > 0; }
  // "127.0.0.1:port", the host text the filter compares.
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return "http://" + Host() + path; }
  std::string Log() const {
    std::ifstream in(base_ + ".log");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The server logs every request it was sent, answered or not, as "... - - [date]".
  bool WasAsked() const { return Log().find(" - - [") != std::string::npos; }

private:
  std::string base_;
  int port_ = 0;
};

// An HTML view or control that notes each navigation's address and its outcome
// after its own handling; Visit asks it what the browser's hook would ask.
template <class Base>
class CRecordingNavigation : public Base {
public:
  struct Seen {
    std::string url;
    BOOL cancelled;
  };
  std::vector<Seen> seen;
  void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                         LPCTSTR lpszHeaders, BOOL* pbCancel) override {
    Base::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
    seen.push_back({lpszURL, *pbCancel});
  }
  // TRUE when the address would be cancelled.
  BOOL Visit(const std::string& url) {
    CByteArray post;
    BOOL bCancel = FALSE;
    OnBeforeNavigate2(url.c_str(), 0, "", post, "", &bCancel);
    return bCancel;
  }
};

}  // namespace htmltest
