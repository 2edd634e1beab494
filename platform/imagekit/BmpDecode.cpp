// The kit's own BMP reader: uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, bit
// fields, and the RLE8 and RLE4 compressions; core (OS/2) and Windows headers.
#include "platform/imagekit/ImageDecode.h"

#include <cstring>

namespace {

// The low byte comes first, so 0x36 0x01 gives 0x0136. Nothing is tested here: the caller must
// know that the bytes lie inside the buffer.
uint32_t Le16(const BYTE* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Le32(const BYTE* p)
{
    // Each byte is made unsigned before its shift, since a byte of 128 or more shifted by 24 would
    // not fit a signed int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// One colour channel packed in a pixel word, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    // Position of the lowest set bit, with the length of the run of ones from there in bits:
    // 0x07E0 gives shift 5 and bits 6.
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m = 0) : mask(m)
    {
        // An empty mask must leave here, as the search below would find no set bit and shift past
        // the width of the word.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    // A channel without a mask returns absent, which lets a missing alpha read as 255 and a
    // missing colour as 0.
    BYTE Get(uint32_t v, BYTE absent) const
    {
        if (!mask) return absent;
        uint32_t x = (v & mask) >> shift;
        // Wide channels keep their top 8 bits: 10 bits holding 1023 give 1023 >> 2 = 255.
        if (bits >= 8) return BYTE(x >> (bits - 8));
        // Narrow channels are stretched so that their largest value becomes 255. Five bits holding
        // 16 give (16 * 255 + 15) / 31 = 132. A mask that is not empty has at least one bit, so
        // max is not zero.
        uint32_t max = (1u << bits) - 1;
        return BYTE((x * 255 + max / 2) / max);
    }
};

struct BmpInfo {
    // Signed 64-bit, so that negating the lowest 32-bit height, -2147483648, still fits.
    int64_t width = 0, height = 0;
    bool topDown = false;
    uint32_t bpp = 0, compression = 0;
    uint32_t colours = 0;  // palette entries in the file
    // Offset of the palette from the start of the file, and the bytes per entry: 3 after a core
    // header, 4 after the others.
    size_t paletteAt = 0, paletteEntry = 4;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    bool haveMasks = false;
    size_t bitsAt = 0;
};

const uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

// Fills b from the file header and the info header behind it, or returns false with the reason in
// error. It does not judge whether depth and compression go together; DecodeBmp does that next.
bool ReadHeader(const BYTE* d, size_t n, BmpInfo& b, std::string& error)
{
    // These 26 bytes hold the file header and the smallest info header, enough for each read up to
    // the end of the core branch.
    if (n < 14 + 12 || d[0] != 'B' || d[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    b.bitsAt = Le32(d + 10);
    uint32_t hs = Le32(d + 14);
    if (hs == 12) {  // core header
        b.width = Le16(d + 18);
        b.height = Le16(d + 20);
        b.bpp = Le16(d + 24);
        b.paletteEntry = 3;
    } else if (hs >= 40 && hs <= 1024) {
        // The header size comes from the file, so it is held against the real length before the
        // longer fields are read.
        if (14 + uint64_t(hs) > n) {
            error = "truncated BMP header";
            return false;
        }
        b.width = int32_t(Le32(d + 18));
        b.height = int32_t(Le32(d + 22));
        b.bpp = Le16(d + 28);
        b.compression = Le32(d + 30);
        b.colours = Le32(d + 46);
        if (b.compression == kBitfields || b.compression == kAlphaBitfields) {
            size_t need = b.compression == kAlphaBitfields ? 16 : 12;
            const BYTE* m = nullptr;
            // A longer header holds the masks itself, from its byte 40. A plain 40-byte header has
            // them right behind it, at the same offset, but there they need their own check
            // against n.
            if (hs >= 40 + need) {
                m = d + 14 + 40;
            } else if (hs == 40 && 14 + 40 + need <= n) {
                m = d + 14 + 40;
                // The palette offset is worked out from hs, so three masks move the table from 14
                // + 40 = 54 to 66.
                hs += uint32_t(need);  // the masks sit between header and palette
            }
            if (!m) {
                error = "truncated BMP colour masks";
                return false;
            }
            for (size_t i = 0; i < need / 4; ++i) b.masks[i] = Le32(m + 4 * i);
            b.haveMasks = true;
        } else if (hs >= 56) {
            b.masks[3] = Le32(d + 14 + 52);  // an alpha mask of the newer headers
        }
    } else {
        error = "unknown BMP header";
        return false;
    }
    // A negative height marks a file whose first row is the top one. From here on the height is a
    // plain row count.
    if (b.height < 0) {
        b.topDown = true;
        b.height = -b.height;
    }
    b.paletteAt = 14 + size_t(hs);
    // This comes before any memory is taken for the pixels, because the size is only what the file
    // claims.
    if (!ImageSizeAllowed(uint64_t(b.width < 0 ? 0 : b.width), uint64_t(b.height))) {
        error = "BMP picture size out of range";
        return false;
    }
    return true;
}

}  // namespace

// Works in stages: header, palette, then either the run-length stream or the plain rows, with put
// storing the pixels of both. The size and pixels of out are set before the data has been read
// through, so out counts only when the result is true.
bool DecodeBmp(const BYTE* d, size_t n, DecodedImage& out, std::string& error)
{
    BmpInfo b;
    if (!ReadHeader(d, n, b, error)) return false;
    const uint32_t w = uint32_t(b.width), h = uint32_t(b.height);

    // Stays false for a compression not listed. Past this check the depth is one that the pixel
    // loop knows, so its default case stands for 16 and 32 bits.
    bool supported = false;
    switch (b.compression) {
    case kRgb:
        supported = b.bpp == 1 || b.bpp == 4 || b.bpp == 8 || b.bpp == 16 || b.bpp == 24 || b.bpp == 32;
        break;
    case kRle8:
        supported = b.bpp == 8 && !b.topDown;
        break;
    case kRle4:
        supported = b.bpp == 4 && !b.topDown;
        break;
    case kBitfields:
    case kAlphaBitfields:
        supported = b.bpp == 16 || b.bpp == 32;
        break;
    }
    if (!supported) {
        error = "unsupported BMP encoding";
        return false;
    }

    // The palette (entries past the end of the file or of the table stay black).
    RGBQUAD palette[256];
    memset(palette, 0, sizeof palette);
    if (b.bpp <= 8) {
        // A count of 0 means the full table, which is 1 << 4 = 16 entries at 4 bits. The cap keeps
        // a larger count inside the array.
        uint32_t count = b.colours ? b.colours : (1u << b.bpp);
        if (count > 256) count = 256;
        for (uint32_t i = 0; i < count; ++i) {
            size_t at = b.paletteAt + size_t(i) * b.paletteEntry;
            // Three bytes are enough, since the fourth byte of a long entry is not used.
            if (at + 3 > n) break;
            palette[i].rgbBlue = d[at];
            palette[i].rgbGreen = d[at + 1];
            palette[i].rgbRed = d[at + 2];
        }
    }
    // This also keeps the subtraction below from wrapping, so avail is at least 1.
    if (b.bitsAt == 0 || b.bitsAt >= n) {
        error = "BMP pixel data missing";
        return false;
    }
    const BYTE* bits = d + b.bitsAt;
    const size_t avail = n - b.bitsAt;

    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * h * 4, 0);
    BYTE* px = out.pixels.data();
    auto put = [&](uint32_t x, uint32_t row, const RGBQUAD& c, BYTE a) {
        // With h = 10, row 0 of a bottom-up file lands in y = 9.
        uint32_t y = b.topDown ? row : h - 1 - row;  // rows of the file from its first
        BYTE* p = px + (size_t(y) * w + x) * 4;
        p[0] = c.rgbBlue;
        p[1] = c.rgbGreen;
        p[2] = c.rgbRed;
        p[3] = a;
    };
    // pixels that an RLE stream never writes take palette entry 0
    if (b.compression == kRle8 || b.compression == kRle4) {
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) put(x, y, palette[0], 255);
    }

    if (b.compression == kRle8 || b.compression == kRle4) {
        const bool four = b.compression == kRle4;
        size_t i = 0;
        uint32_t x = 0, row = 0;
        bool ended = false;
        while (!ended) {
            // Codes come as pairs of bytes. A stream that stops without its end mark fails, unless
            // the rows have run out first.
            if (i + 2 > avail) {
                error = "truncated BMP run-length data";
                return false;
            }
            uint32_t count = bits[i], value = bits[i + 1];
            i += 2;
            if (count > 0) {  // a run of one index (RLE4: two alternating)
                // A run is cut at the right edge and not carried into the next row. In RLE4 the
                // pair 03 5A gives the indices 5, 10, 5.
                for (uint32_t k = 0; k < count && x < w; ++k, ++x) {
                    uint32_t idx = four ? ((k & 1) ? (value & 15) : (value >> 4)) : value;
                    if (row < h) put(x, row, palette[idx], 255);
                }
            } else if (value == 0) {  // end of line
                x = 0;
                ++row;
            } else if (value == 1) {  // end of picture
                ended = true;
            } else if (value == 2) {  // delta
                if (i + 2 > avail) {
                    error = "truncated BMP run-length data";
                    return false;
                }
                // Pixels jumped over keep palette entry 0. The new position may lie outside the
                // picture, which is why the writes test x and row.
                x += bits[i];
                row += bits[i + 1];
                i += 2;
            } else {  // literal indices, padded to 16 bits
                // Five RLE4 indices take 3 bytes; as 3 is odd, i then moves on by 4.
                uint32_t bytes = four ? (value + 1) / 2 : value;
                if (i + bytes > avail) {
                    error = "truncated BMP run-length data";
                    return false;
                }
                for (uint32_t k = 0; k < value; ++k, ++x) {
                    uint32_t idx = four ? ((k & 1) ? (bits[i + k / 2] & 15) : (bits[i + k / 2] >> 4))
                                        : bits[i + k];
                    if (x < w && row < h) put(x, row, palette[idx], 255);
                }
                i += bytes + (bytes & 1);
            }
            if (row >= h) ended = true;  // nothing more can be drawn
        }
        return true;
    }

    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 = 3 words
    // make 12 bytes.
    const uint64_t stride = ((uint64_t(w) * b.bpp + 31) / 32) * 4;
    // One check covers all rows, so the pixel loop reads without further tests.
    if (stride * h > avail) {
        error = "truncated BMP pixel data";
        return false;
    }
    uint32_t masks[4] = {b.masks[0], b.masks[1], b.masks[2], b.masks[3]};
    if (!b.haveMasks) {
        // The default for 16 bits is 5 bits per colour with the top bit unused. The other set
        // serves 32 bits; smaller depths and 24 bits do not read the masks.
        if (b.bpp == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
        if (b.compression == kRgb) masks[3] = 0;  // plain 32-bit pixels carry no alpha
    }
    const Channel cr(masks[0]), cg(masks[1]), cb(masks[2]), ca(masks[3]);
    bool anyAlpha = false;
    for (uint32_t row = 0; row < h; ++row) {
        const BYTE* s = bits + stride * row;
        for (uint32_t x = 0; x < w; ++x) {
            RGBQUAD c = {0, 0, 0, 0};
            BYTE a = 255;
            switch (b.bpp) {
            case 1:
                // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by
                // 5.
                c = palette[(s[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                c = palette[(x & 1) ? (s[x / 2] & 15) : (s[x / 2] >> 4)];
                break;
            case 8:
                c = palette[s[x]];
                break;
            case 24:
                c.rgbBlue = s[x * 3];
                c.rgbGreen = s[x * 3 + 1];
                c.rgbRed = s[x * 3 + 2];
                break;
            default: {
                uint32_t v = b.bpp == 16 ? Le16(s + x * 2) : Le32(s + x * 4);
                c.rgbRed = cr.Get(v, 0);
                c.rgbGreen = cg.Get(v, 0);
                c.rgbBlue = cb.Get(v, 0);
                // Without an alpha mask this gives 255, so anyAlpha stays false.
                a = ca.Get(v, 255);
                if (a != 255) anyAlpha = true;
            }
            }
            put(x, row, c, a);
        }
    }
    if (ca.mask) {
        // Writers that leave the alpha bytes zero mean an opaque picture.
        bool allZero = true;
        // A single nonzero alpha byte ends the search and keeps the channel as it was read.
        for (size_t i = 3; i < out.pixels.size() && allZero; i += 4) allZero = out.pixels[i] == 0;
        if (allZero) {
            for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
            anyAlpha = false;
        }
    }
    out.hasAlpha = anyAlpha;
    return true;
}
