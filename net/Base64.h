// CBase64: base64 text of bytes and back, with the standard alphabet and "="
// padding. The proxy socket encodes its Basic credentials with EncodeBytes.
#pragma once

#include <afxcoll.h>

// Built on the stack for one call. The decoders' results are part of the class's
// contract and are kept as they are: 1 exactly when decoding stopped at an "=";
// input that ends right after a whole group decodes completely but gives 0.
class CBase64 {
public:
  CBase64();
  virtual ~CBase64() {}

  // Decode the text's characters or the array's bytes, skipping TAB, LF, CR and
  // space; out's size is the number of bytes kept. 0 with out emptied for a byte
  // that is no digit, blank or "=", for a group cut short, and for blanks after the
  // last whole group; 0 with the bytes kept when the input ends after a whole group.
  virtual BOOL DecodeString(const CString& in, CByteArray& out);
  virtual BOOL DecodeBytes(const CByteArray& in, CByteArray& out);
  // All of in, with CR LF after every 72 characters of text (after a whole group
  // only: a padded last group is never followed by a break). Returns 1.
  virtual BOOL EncodeToString(const CByteArray& in, CString& out);
  // The same text on one line, without a terminating NUL; out's size is the number
  // of characters. Returns 1.
  virtual BOOL EncodeBytes(const CByteArray& in, CByteArray& out);

protected:
  // Fills the decode table: 0-63 for the alphabet, kBlank for TAB, LF, CR and space,
  // kNoDigit for everything else ("=" and NUL included).
  virtual void BuildDecodeTable();

  enum : BYTE { kBlank = 254, kNoDigit = 255 };
  // Built on the first decode; entry 0 doubles as the mark (0 until built, since
  // byte 0 is no digit and holds kNoDigit once built).
  BYTE m_decode[256];

private:
  BOOL Decode(const BYTE* in, int len, CByteArray& out);
};
