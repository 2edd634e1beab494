// The pieces of the status notice and of notice files that need no window: the
// text blocks posted to the notice thread (listed, so that the thread frees only
// blocks of ours), the check of a downloaded notice, and
// the period of the download timer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

// The notice's fixed text block: at most 259 bytes, cut at a GBK character
// boundary, and a terminator.
const size_t kNoticeBlockSize = 260;

// A new[] block of kNoticeBlockSize bytes holding text cut as above (null text:
// empty). The block is listed as handed out (net/HandOutList.h): the notice thread
// takes it with TakeNoticeText and frees it with delete[]; a sender whose post
// failed frees it with FreeNoticeText.
char* NewNoticeBlock(const char* text);
// A new[] copy of the whole text in a block of its length plus 2 bytes, listed in
// the same way.
char* NewWholeNoticeText(const char* text);
// The listed block that a message value names, unlisted and now the caller's (to
// delete[]); null for any other value, which names no block of ours.
char* TakeNoticeText(UINT_PTR value);
// Unlists and frees a block that was not handed over; anything else is left alone.
void FreeNoticeText(char* block);

// Notice files begin with this tag, compared without regard to case.
extern const char kNoticeTag[];
const size_t kNoticeTagLength = 8;
// A notice file is shown in the chat whole; anything longer is refused rather
// than read without end.
const size_t kMaxNoticeBytes = 64 * 1024;

// Collects a download piece by piece. The tag is judged once 8 bytes have come
// (however the pieces fall) or at the end; a download that is refused stays
// refused, and nothing past the limit is kept: a download past it is refused, or,
// when the collector cuts, kept up to the limit (never halving a double-byte
// character) and read no further.
class CNoticeAccumulator {
public:
  enum State { COLLECTING, REFUSED_TAG, REFUSED_SIZE, CUT };

  explicit CNoticeAccumulator(BOOL cutAtLimit = FALSE);
  // FALSE once the download is refused: the caller stops reading.
  BOOL Append(const void* data, size_t size);
  // At the end of the download: TRUE when it is a notice (tag present, within
  // the limit).
  BOOL Finish();

  State GetState() const { return m_state; }
  // The bytes collected (all of them once Finish accepted the download).
  const std::string& GetBytes() const { return m_bytes; }
  size_t GetSize() const { return m_bytes.size(); }

private:
  std::string m_bytes;
  State m_state;
  BOOL m_bCut;
};

// TRUE when text (at least 8 bytes) begins with the tag.
BOOL HasNoticeTag(const char* text, size_t size);

// The download timer's period from the room's record: TimerPeriodMs (net/NetUtil.h).

// "<folder><notice no>_<game id>_<sequence>.txt": one local file per download.
CString MakeNoticeLocalName(LPCTSTR tempFolder, int32_t noticeNo, int32_t gameId, uint32_t sequence);
// "/notify/game/<game id>.txt".
CString MakeNoticePath(int32_t gameId);

// The address a notice file is fetched from, host and path joined by '/'. A bare
// host is given "http://" in front. With hostMayHaveScheme (the game-frame
// library's rooms), a host that begins with its own http:// or https:// keeps
// it and gets no second one; without it (the card game's rooms) "http://" is
// always put in front.
CString MakeNoticeUrl(const char* host, const char* path, BOOL hostMayHaveScheme);
