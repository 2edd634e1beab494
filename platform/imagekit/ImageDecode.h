// Decoders of the picture kit: each turns the bytes of one file format into 32-bit
// pixels (blue, green, red, alpha; rows from the top). Every decoder checks the
// picture's size against the same ceiling before it allocates anything for it, and
// fails on truncated or malformed data instead of guessing.
#pragma once

#include "platform/afx/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Picture types as the callers name them when they load a file.
enum ENUM_CXIMAGE_FORMATS {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CXIMAGE_FORMAT_ICO = 5,
    CXIMAGE_FORMAT_TIF = 6,
    CXIMAGE_FORMAT_TGA = 7,
    CXIMAGE_FORMAT_PCX = 8,
    CXIMAGE_FORMAT_WBMP = 9,
    CXIMAGE_FORMAT_WMF = 10,
    CXIMAGE_FORMAT_JP2 = 11,
    CXIMAGE_FORMAT_JPC = 12,
};

// The memory ceiling: no picture larger than this is ever allocated.
const uint32_t kImageMaxSide = 16384;               // pixels, either way
const uint64_t kImageMaxPixels = 16u * 1024 * 1024;  // 64 MiB of 32-bit pixels
const uint64_t kImageMaxFileBytes = 64u * 1024 * 1024;

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;     // the alpha bytes carry information
    std::vector<BYTE> pixels;  // width * height * 4 bytes: B, G, R, A (not premultiplied)
};

// True when a picture of w x h pixels stays under the ceiling.
bool ImageSizeAllowed(uint64_t w, uint64_t h);

// The format that the first bytes of a file announce, or CXIMAGE_FORMAT_UNKNOWN.
DWORD DetectImageFormat(const BYTE* data, size_t size);

// Whether this build can decode a format.
bool ImageFormatSupported(DWORD format);

// Decodes data as the given format. On failure out is left empty and error says why.
bool DecodeImageAs(DWORD format, const BYTE* data, size_t size, DecodedImage& out,
                   std::string& error);

bool DecodeBmp(const BYTE* data, size_t size, DecodedImage& out, std::string& error);
bool DecodePng(const BYTE* data, size_t size, DecodedImage& out, std::string& error);
bool DecodeJpeg(const BYTE* data, size_t size, DecodedImage& out, std::string& error);
bool DecodeTiff(const BYTE* data, size_t size, DecodedImage& out, std::string& error);
