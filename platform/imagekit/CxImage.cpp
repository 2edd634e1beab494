/*
 * Turns file bytes into a picture in memory and paints it, scaled, onto a device context. Load
 * reads the whole file and passes it to Decode, which picks a decoder and lets Adopt take over the
 * result. Both begin with Destroy, so a failure leaves no pixels, only a reason in error_. The
 * pixels are kept as decoded: alpha and the transparent colour take effect only in Draw, which
 * composes the visible part in a bitmap of its own and copies it to the target in one step.
 */
#include "platform/imagekit/CxImage.h"

#include <algorithm>
#include <cstring>

CxImage::CxImage() = default;

CxImage::CxImage(DWORD imagetype) : expectedType_(imagetype) {}

// A constructor cannot return the result of Load, so the caller has to ask IsValid afterwards.
CxImage::CxImage(const char* filename, DWORD imagetype) : expectedType_(imagetype)
{
    Load(filename, imagetype);
}

CxImage::~CxImage() = default;

// The transparent colour, the expected type and the last error survive this, so a transparent
// colour set before a load also applies to the new picture.
void CxImage::Destroy()
{
    width_ = height_ = 0;
    type_ = CXIMAGE_FORMAT_UNKNOWN;
    hasAlpha_ = false;
    // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
    std::vector<BYTE>().swap(pixels_);
}

bool CxImage::Adopt(DecodedImage& img, DWORD type)
{
    // The swap takes the pixels without copying them; img is left with the old contents.
    pixels_.swap(img.pixels);
    width_ = img.width;
    height_ = img.height;
    hasAlpha_ = img.hasAlpha;
    type_ = type;
    error_.clear();
    return true;
}

bool CxImage::Load(const char* filename, DWORD imagetype)
{
    Destroy();
    if (!filename || !*filename) {
        error_ = "no file name";
        return false;
    }
    HANDLE f = CreateFileA(filename, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE) {
        error_ = "cannot open the file";
        return false;
    }
    LARGE_INTEGER size;
    std::vector<BYTE> data;
    bool read = false;
    // A size of zero or less is turned away first, since a negative one would become huge in the
    // unsigned comparison that follows.
    if (!GetFileSizeEx(f, &size) || size.QuadPart <= 0) {
        error_ = "empty or unreadable file";
    } else if (uint64_t(size.QuadPart) > kImageMaxFileBytes) {
        error_ = "file too large";
    } else {
        data.resize(size_t(size.QuadPart));
        DWORD got = 0, total = 0;
        read = true;
        while (total < data.size()) {
            // ReadFile may deliver less than was asked for, hence the loop. Success with 0 bytes
            // means that the file ended early, and going on would never finish.
            if (!ReadFile(f, data.data() + total, DWORD(data.size() - total), &got, NULL) || got == 0) {
                read = false;
                error_ = "cannot read the file";
                break;
            }
            total += got;
        }
    }
    // Reached on success and failure alike, so the handle is closed on each path once the file is
    // open.
    CloseHandle(f);
    if (!read) return false;
    return Decode(data.data(), DWORD(data.size()), imagetype);
}

bool CxImage::Decode(const BYTE* buffer, DWORD size, DWORD imagetype)
{
    Destroy();
    if (imagetype == CXIMAGE_FORMAT_UNKNOWN) imagetype = expectedType_;
    DecodedImage img;
    std::string why;
    // On success type_ records the format that really decoded, which may differ from the one asked
    // for.
    if (imagetype != CXIMAGE_FORMAT_UNKNOWN && DecodeImageAs(imagetype, buffer, size, img, why))
        return Adopt(img, imagetype);
    // The expected type failed (or none was given): the file's own signature decides.
    DWORD found = DetectImageFormat(buffer, size);
    if (found == CXIMAGE_FORMAT_UNKNOWN) {
        error_ = imagetype != CXIMAGE_FORMAT_UNKNOWN && !why.empty() ? why : "unknown picture format";
        return false;
    }
    // The signature names the format that has just failed, so a second try would fail too; the
    // first reason is passed on.
    if (found == imagetype) {
        error_ = why;
        return false;
    }
    if (DecodeImageAs(found, buffer, size, img, why)) return Adopt(img, found);
    error_ = why;
    return false;
}

void CxImage::SetTransColor(COLORREF colour)
{
    transparent_ = true;
    // Fetch compares with the result of RGB(), whose top byte is 0. A leftover top byte would keep
    // the colour from ever matching: 0x02FF00FF becomes 0x00FF00FF.
    transColour_ = colour & 0x00FFFFFF;
}

COLORREF CxImage::GetPixelColor(long x, long y) const
{
    // Negative values are caught before the unsigned comparison. In an empty picture the width is
    // 0, so the pixels are never indexed.
    if (x < 0 || y < 0 || DWORD(x) >= width_ || DWORD(y) >= height_) return 0;
    const BYTE* p = &pixels_[(size_t(y) * width_ + size_t(x)) * 4];
    return RGB(p[2], p[1], p[0]);
}

BYTE CxImage::AlphaGet(long x, long y) const
{
    if (x < 0 || y < 0 || DWORD(x) >= width_ || DWORD(y) >= height_) return 0;
    return pixels_[(size_t(y) * width_ + size_t(x)) * 4 + 3];
}

long CxImage::Draw(HDC hdc, const RECT& rect, RECT* pClipRect, bool bSmooth) const
{
    return Draw(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, pClipRect,
                bSmooth);
}

namespace {

// One source pixel as premultiplied values (0..255 each), after the transparent colour.
struct Premul {
    // As Fetch fills them, the fields run from 0 to 65025: colour times alpha, and alpha times
    // 255, so that all four share one scale.
    uint32_t b, g, r, a;
};

inline Premul Fetch(const BYTE* p, bool alpha, bool keyed, COLORREF key)
{
    uint32_t a = alpha ? p[3] : 255;
    // With alpha 0 the products below become 0 too, so smoothing does not bleed the transparent
    // colour into its neighbours.
    if (keyed && RGB(p[2], p[1], p[0]) == key) a = 0;
    // A colour of 200 with alpha 128 gives 25600, and an alpha field of 32640.
    return {p[0] * a, p[1] * a, p[2] * a, a * 255};  // scaled by 255 to keep precision
}

}  // namespace

long CxImage::Draw(HDC hdc, long x, long y, long cx, long cy, RECT* pClipRect, bool bSmooth) const
{
    if (!IsValid() || !hdc) return 0;
    if (cx < 0) cx = long(width_);
    if (cy < 0) cy = long(height_);
    if (cx == 0 || cy == 0) return 1;

    // Only the visible part is composed: bounded by the clip rectangle and the
    // context's own clip box, whatever size the caller stretches to.
    // coordinates kept far from overflow, whatever the caller passes
    const int64_t kFar = 0x3FFFFFFF;
    // The limit is just under half the range of a long, so even right minus left, at most
    // 0x7FFFFFFE, does not overflow.
    auto clampc = [&](int64_t v) { return long(std::max(-kFar, std::min(kFar, v))); };
    RECT dst = {clampc(x), clampc(y), clampc(int64_t(x) + cx), clampc(int64_t(y) + cy)};
    if (dst.right <= dst.left || dst.bottom <= dst.top) return 1;
    cx = dst.right - dst.left;
    cy = dst.bottom - dst.top;
    // dst keeps the full target and sets the scale, while area shrinks to what is visible. Mixing
    // them up would squeeze the picture into the clip instead of cutting it.
    RECT area = dst, box;
    if (pClipRect && !IntersectRect(&area, &area, pClipRect)) return 1;
    int kind = GetClipBox(hdc, &box);
    if (kind == NULLREGION) return 1;
    if (kind != ERROR && !IntersectRect(&area, &area, &box)) return 1;
    const long w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return 1;
    // The limit applies to the visible area alone, so a huge stretch still draws when little of it
    // shows.
    if (uint64_t(w) * uint64_t(h) > kImageMaxPixels) return 0;

    BITMAPINFO bi;
    memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // rows from the top
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, which is why the loop can step by w * 4 bytes.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!dib || !bits) {
        if (dib) DeleteObject(dib);
        return 0;
    }
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) {
        DeleteObject(dib);
        return 0;
    }
    HGDIOBJ old = SelectObject(mem, dib);
    const bool blend = hasAlpha_ || transparent_;
    // Blending reads the target's colours from this bitmap, so they must be fetched before the
    // loop runs.
    if (blend) BitBlt(mem, 0, 0, w, h, hdc, area.left, area.top, SRCCOPY);  // what lies beneath
    // GDI may still hold the copy in its batch; the flush completes it before the code touches the
    // bits directly.
    GdiFlush();

    BYTE* out = static_cast<BYTE*>(bits);
    const BYTE* src = pixels_.data();
    const bool smooth = bSmooth && (DWORD(cx) != width_ || DWORD(cy) != height_);
    const int64_t W = width_, H = height_;
    for (long j = 0; j < h; ++j) {
        const int64_t dy = area.top + j - dst.top;  // 0 .. cy-1
        BYTE* o = out + size_t(j) * w * 4;
        // smooth: source position of the pixel centre, in 1/256 pixel
        int64_t fy = ((2 * dy + 1) * H * 256) / (2 * cy) - 128;
        // Doubling H = 2 rows to cy = 4: dy = 1 gives fy = 192 - 128 = 64, so row 0 is mixed with
        // a quarter of row 1. At dy = 0 fy is -64, which becomes row 0 alone. Unsmoothed, dy = 3
        // picks row 14 / 8 = 1.
        int64_t y0 = smooth ? std::max<int64_t>(0, fy >> 8) : ((2 * dy + 1) * H) / (2 * cy);
        int64_t y1 = std::min<int64_t>(H - 1, y0 + 1);
        uint32_t wy = smooth ? uint32_t(fy < 0 ? 0 : (fy & 255)) : 0;
        if (y0 > H - 1) y0 = H - 1;
        for (long i = 0; i < w; ++i, o += 4) {
            const int64_t dx = area.left + i - dst.left;
            Premul s;
            if (!smooth) {
                int64_t sx = ((2 * dx + 1) * W) / (2 * cx);
                s = Fetch(src + (y0 * W + sx) * 4, hasAlpha_, transparent_, transColour_);
            } else {
                int64_t fx = ((2 * dx + 1) * W * 256) / (2 * cx) - 128;
                int64_t x0 = std::min<int64_t>(W - 1, std::max<int64_t>(0, fx >> 8));
                int64_t x1 = std::min<int64_t>(W - 1, x0 + 1);
                // Left of the first pixel centre the weight must be 0; masking -64 would give 192
                // instead. At the right edge x1 equals x0, which repeats the last column.
                uint32_t wx = uint32_t(fx < 0 ? 0 : (fx & 255));
                Premul p00 = Fetch(src + (y0 * W + x0) * 4, hasAlpha_, transparent_, transColour_);
                Premul p01 = Fetch(src + (y0 * W + x1) * 4, hasAlpha_, transparent_, transColour_);
                Premul p10 = Fetch(src + (y1 * W + x0) * 4, hasAlpha_, transparent_, transColour_);
                Premul p11 = Fetch(src + (y1 * W + x1) * 4, hasAlpha_, transparent_, transColour_);
                auto mix = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
                    // The weights of the four pixels add up to 256 * 256 = 65536, which the shift
                    // by 16 divides out again; 32768 makes it round.
                    uint64_t top = uint64_t(a) * (256 - wx) + uint64_t(b) * wx;
                    uint64_t bottom = uint64_t(c) * (256 - wx) + uint64_t(d) * wx;
                    return uint32_t((top * (256 - wy) + bottom * wy + 32768) >> 16);
                };
                s = {mix(p00.b, p01.b, p10.b, p11.b), mix(p00.g, p01.g, p10.g, p11.g),
                     mix(p00.r, p01.r, p10.r, p11.r), mix(p00.a, p01.a, p10.a, p11.a)};
            }
            // out = src * a + dst * (1 - a), with s premultiplied and a scaled by 255
            const uint32_t a = (s.a + 127) / 255;  // 0..255
            if (a >= 255) {
                o[0] = BYTE((s.b + 127) / 255);
                o[1] = BYTE((s.g + 127) / 255);
                o[2] = BYTE((s.r + 127) / 255);
            } else if (a > 0) {
                // With s.b = 25600, a = 128 and 50 beneath, (25600 + 50 * 127 + 127) / 255 = 125.
                // As the colour never exceeds its alpha, the result stays within a byte. At a = 0
                // a blended pixel keeps what lies beneath.
                o[0] = BYTE((s.b + o[0] * (255 - a) + 127) / 255);
                o[1] = BYTE((s.g + o[1] * (255 - a) + 127) / 255);
                o[2] = BYTE((s.r + o[2] * (255 - a) + 127) / 255);
            } else if (!blend) {
                o[0] = o[1] = o[2] = 0;
            }
            o[3] = 0;
        }
    }
    BOOL ok = BitBlt(hdc, area.left, area.top, w, h, mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the context before it is deleted, since GDI does not delete one that
    // is still selected. Its bits go with it.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    return ok ? 1 : 0;
}
