// CxImage: the picture of the image kit. The client creates one, loads a file into
// it with the type it expects (a typed load that fails is retried with the type that
// the file's first bytes announce), asks its size, draws it stretched into a rectangle
// of a device context (blending its alpha channel, or leaving a transparent colour
// out) and deletes it. An empty picture draws nothing.
#pragma once

#include "platform/imagekit/ImageDecode.h"

#include <string>

class CxImage {
public:
    CxImage();
    explicit CxImage(DWORD imagetype);  // empty; the type is what a later Load expects
    CxImage(const char* filename, DWORD imagetype);
    ~CxImage();

    // Loads a file; false leaves the picture empty. imagetype 0 detects the format.
    bool Load(const char* filename, DWORD imagetype = CXIMAGE_FORMAT_UNKNOWN);
    // The same from bytes in memory.
    bool Decode(const BYTE* buffer, DWORD size, DWORD imagetype = CXIMAGE_FORMAT_UNKNOWN);
    void Destroy();

    bool IsValid() const { return width_ != 0; }
    DWORD GetWidth() const { return width_; }
    DWORD GetHeight() const { return height_; }
    DWORD GetType() const { return type_; }  // the format of the loaded picture
    bool AlphaIsValid() const { return hasAlpha_; }
    const char* GetLastError() const { return error_.c_str(); }

    // A colour (0x00BBGGRR) whose pixels are not drawn.
    void SetTransColor(COLORREF colour);
    void ClearTransColor() { transparent_ = false; }
    bool IsTransparent() const { return transparent_; }
    COLORREF GetTransColor() const { return transColour_; }

    // The colour (0x00BBGGRR) and alpha of a pixel, y from the top; 0 outside.
    COLORREF GetPixelColor(long x, long y) const;
    BYTE AlphaGet(long x, long y) const;

    // Draws the picture stretched into (x, y, cx, cy); cx or cy below 0 take the
    // picture's own size. Only the part inside pClipRect (when given) is drawn;
    // bSmooth filters when stretching. Returns 1 when drawn, 0 for an empty picture
    // or a failure of the device context.
    long Draw(HDC hdc, long x = 0, long y = 0, long cx = -1, long cy = -1, RECT* pClipRect = nullptr,
              bool bSmooth = false) const;
    long Draw(HDC hdc, const RECT& rect, RECT* pClipRect = nullptr, bool bSmooth = false) const;

private:
    bool Adopt(DecodedImage& img, DWORD type);

    DWORD width_ = 0;
    DWORD height_ = 0;
    DWORD type_ = CXIMAGE_FORMAT_UNKNOWN;
    DWORD expectedType_ = CXIMAGE_FORMAT_UNKNOWN;
    bool hasAlpha_ = false;
    bool transparent_ = false;
    COLORREF transColour_ = 0;
    std::vector<BYTE> pixels_;  // B, G, R, A from the top row
    std::string error_;
};
