#include "net/NoticeFile.h"

#include <cstring>

#include "net/HandOutList.h"
#include "net/TextUtil.h"

const char kNoticeTag[] = "<notify>";

namespace {

// The blocks posted to notice threads and not yet taken. Never destroyed: a thread
// may still take one while the process ends.
CHandOutList& NoticeTexts() {
  static CHandOutList* texts = new CHandOutList;
  return *texts;
}

char* Listed(char* block) {
  NoticeTexts().Add(block);
  return block;
}

}  // namespace

char* NewNoticeBlock(const char* text) {
  char* block = new char[kNoticeBlockSize];
  CopyGbkText(block, kNoticeBlockSize, text != nullptr ? text : "", kNoticeBlockSize - 1);
  return Listed(block);
}

char* NewWholeNoticeText(const char* text) {
  if (text == nullptr) text = "";
  size_t length = strlen(text);
  char* block = new char[length + 2];
  memcpy(block, text, length);
  block[length] = 0;
  block[length + 1] = 0;
  return Listed(block);
}

char* TakeNoticeText(UINT_PTR value) { return NoticeTexts().TakeAs<char>(value); }

void FreeNoticeText(char* block) {
  if (NoticeTexts().Take(block)) delete[] block;
}

BOOL HasNoticeTag(const char* text, size_t size) {
  if (text == nullptr || size < kNoticeTagLength) return FALSE;
  for (size_t i = 0; i < kNoticeTagLength; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != kNoticeTag[i]) return FALSE;
  }
  return TRUE;
}

CNoticeAccumulator::CNoticeAccumulator(BOOL cutAtLimit) : m_state(COLLECTING), m_bCut(cutAtLimit) {}

BOOL CNoticeAccumulator::Append(const void* data, size_t size) {
  if (m_state != COLLECTING) return FALSE;
  if (size == 0) return TRUE;
  // Comparing with the room left, not with a sum, keeps a huge size from wrapping. With 65000
  // bytes held 536 still fit, so a piece of 1000 is cut there.
  if (data != nullptr && m_bCut && size > kMaxNoticeBytes - GetSize()) {
    m_bytes.append(static_cast<const char*>(data), kMaxNoticeBytes - GetSize());
    m_bytes.resize(GbkCutLength(m_bytes.c_str(), m_bytes.size()));
    if (GetSize() >= kNoticeTagLength && !HasNoticeTag(m_bytes.data(), GetSize())) {
      m_state = REFUSED_TAG;
      m_bytes.clear();
    } else {
      m_state = CUT;
    }
    return FALSE;
  }
  if (data == nullptr || size > kMaxNoticeBytes - GetSize()) {
    m_state = REFUSED_SIZE;
    m_bytes.clear();
    return FALSE;
  }
  size_t before = GetSize();
  m_bytes.append(static_cast<const char*>(data), size);
  // Only the piece that crosses 8 bytes is judged: pieces of 5 and 6 bytes take the size from 5 to
  // 11, and later ones skip the test.
  if (before < kNoticeTagLength && GetSize() >= kNoticeTagLength && !HasNoticeTag(m_bytes.data(), GetSize())) {
    m_state = REFUSED_TAG;
    m_bytes.clear();
    return FALSE;
  }
  return TRUE;
}

BOOL CNoticeAccumulator::Finish() {
  if (m_state == CUT) return HasNoticeTag(m_bytes.data(), GetSize());
  if (m_state != COLLECTING) return FALSE;
  // A download that ended before 8 bytes has not been judged by Append; it is refused here.
  if (!HasNoticeTag(m_bytes.data(), GetSize())) {
    m_state = REFUSED_TAG;
    m_bytes.clear();
    return FALSE;
  }
  return TRUE;
}

CString MakeNoticeLocalName(LPCTSTR tempFolder, int32_t noticeNo, int32_t gameId, uint32_t sequence) {
  CString name;
  name.Format("%s%d_%d_%u.txt", tempFolder != nullptr ? tempFolder : "", noticeNo, gameId, sequence);
  return name;
}

CString MakeNoticePath(int32_t gameId) {
  CString path;
  path.Format("/notify/game/%d.txt", gameId);
  return path;
}

CString MakeNoticeUrl(const char* host, const char* path, BOOL hostMayHaveScheme) {
  CString url;
  const char* h = host != nullptr ? host : "";
  const char* p = path != nullptr ? path : "";
  if (!hostMayHaveScheme) {
    url.Format("http://%s/%s", h, p);
    return url;
  }
  url.Format("%s/%s", h, p);
  EnsureHttpPrefix(url);
  return url;
}
