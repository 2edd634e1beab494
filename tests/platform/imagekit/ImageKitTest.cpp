// The picture kit as the table and the exchange dialog use it: typed loads with
// detection as the fallback, alpha and transparent-colour drawing into a device
// context, and files that are cut, damaged or lie about their size.
#include "platform/imagekit/CxImage.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <string>
#include <tiffio.h>
#include <vector>
#include <zlib.h>

namespace {

// Fixture builders turn RGBA pixels into PNG, BMP, JPEG or TIFF bytes held in memory, and the
// tests hand those bytes to CxImage either directly through Decode or through a temporary file and
// Load. What was decoded is checked pixel by pixel, or drawn into a Canvas whose memory can be
// read back and compared with Blend's arithmetic. Header-only builders make files whose claimed
// size has no matching data behind it. GoodFiles supplies intact pictures that the last two tests
// cut short or damage. Pixels run row by row from the top in each builder, so pixel (x, y) is px[y
// * w + x].
typedef std::vector<BYTE> Bytes;

// Colour is not multiplied by alpha, so a pixel with alpha 0 still carries a colour that tests can
// look for.
struct Rgba {
    BYTE r, g, b, a;
};

// --- fixtures, written with the same libraries ----------------------------------

void PngWrite(png_structp png, png_bytep data, png_size_t n)
{
    // The io pointer is the vector given to png_set_write_fn. libpng calls this many times for one
    // picture, so each piece goes on the end.
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Memory needs no flushing, but a function must be given: for a null one libpng falls back to its
// stdio flush, which would take the vector for a FILE.
void PngFlush(png_structp) {}

// A PNG of the given colour type from RGBA pixels (rows from the top).
Bytes MakePng(int w, int h, const std::vector<Rgba>& px, int colorType = PNG_COLOR_TYPE_RGB_ALPHA,
              int depth = 8, bool interlaced = false)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero value. The caller then gets an
    // empty buffer, which shows up as a failed Decode in the test.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes();
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, w, h, depth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> trans;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {  // one entry per pixel
        for (const Rgba& p : px) {
            palette.push_back({p.r, p.g, p.b});
            trans.push_back(p.a);
        }
        // Palette and transparency must be set before png_write_info, because that call writes
        // their chunks ahead of the pixel data.
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        png_set_tRNS(png, info, trans.data(), int(trans.size()), nullptr);
    }
    png_write_info(png, info);
    int bytesPer = depth / 8;
    int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3
                   : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // For a 16-bit RGB picture two pixels wide a row takes 2 * 3 * 2 = 12 bytes.
    std::vector<Bytes> rows(h, Bytes(size_t(w) * channels * bytesPer));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba& p = px[size_t(y) * w + x];
            BYTE v[4] = {p.r, p.g, p.b, p.a};
            // Grey takes the red value as its level and moves alpha to second place. Only pixels
            // with r, g and b equal can therefore come back unchanged from a grey picture.
            if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
                v[0] = p.r;
                v[1] = p.a;
            }
            // Pixel i uses palette entry i, so (1, 1) of a 2 x 2 picture gets index 3. With one
            // byte for the index, a palette picture can hold at most 256 pixels.
            if (colorType == PNG_COLOR_TYPE_PALETTE) v[0] = BYTE(y * w + x);
            // At 16 bits the same byte is written twice: 200 becomes 0xC8C8, which is 200 * 257.
            // Reducing it to 8 bits gives exactly 200 again, and the byte order makes no
            // difference.
            for (int c = 0; c < channels; ++c)
                for (int k = 0; k < bytesPer; ++k) rows[y][(size_t(x) * channels + c) * bytesPer + k] = v[c];
        }
    std::vector<png_bytep> ptrs;
    for (Bytes& r : rows) ptrs.push_back(r.data());
    // png_write_image runs all the passes of an interlaced picture itself, so the same call serves
    // both layouts.
    png_write_image(png, ptrs.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Low byte first, as BMP and little-endian TIFF store numbers. Bits above the sixteenth are
// dropped, which Put32 relies on for its upper half.
void Put16(Bytes& b, uint32_t v)
{
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}
// A negative number arrives in two's complement, so -4 is stored as FC FF FF FF.
void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A 24-bit bottom-up BMP.
Bytes MakeBmp24(int w, int h, const std::vector<Rgba>& px)
{
    // BMP rows are padded to a multiple of four bytes. A width of 3 gives 9 bytes of pixels and a
    // stride of (9 + 3) & ~3 = 12; a width of 4 gives 12 with no padding.
    int stride = (w * 3 + 3) & ~3;
    Bytes b = {'B', 'M'};
    // The pixels begin at offset 54, after a 14-byte file header and a 40-byte info header.
    Put32(b, 54 + stride * h);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, stride * h);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    // A positive height in the header means the bottom row is stored first, so the rows are walked
    // backwards. Within a pixel the order is blue, green, red.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const Rgba& p = px[size_t(y) * w + x];
            b.push_back(p.b);
            b.push_back(p.g);
            b.push_back(p.r);
        }
        for (int k = w * 3; k < stride; ++k) b.push_back(0);
    }
    return b;
}

// The whole picture has one colour, which JPEG's lossy coding keeps close enough to compare within
// a small tolerance.
Bytes MakeJpeg(int w, int h, Rgba colour)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no error path follows
    // here.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer and size 0, libjpeg allocates the output itself and updates both
    // variables. They are final only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set first.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    Bytes row;
    for (int x = 0; x < w; ++x) row.insert(row.end(), {colour.r, colour.g, colour.b});
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes out(buf, buf + size);
    jpeg_destroy_compress(&c);
    // The buffer came from malloc inside libjpeg and is not released by jpeg_destroy_compress; the
    // bytes were copied to out before this.
    free(buf);
    return out;
}

// The process id keeps test programs running at the same time out of each other's files. Later
// calls find the folder already there, and that failure is ignored. The result ends in a
// backslash, so a file name can be appended directly.
std::string TempFolder()
{
    char tmp[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, tmp);
    std::string dir = std::string(tmp) + "dorq-imagekit-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(dir.c_str(), NULL);
    return dir;
}

// An existing file of the same name is replaced, which lets a loop reuse one name for many cases.
// The path is returned even if the file could not be opened, so such a failure shows only when the
// file is loaded.
std::string WriteFile(const std::string& name, const Bytes& data)
{
    std::string path = TempFolder() + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        // An empty vector may have a null data pointer, so nothing is written then. The file still
        // exists with length zero, as the empty.png case needs.
        if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
        fclose(f);
    }
    return path;
}

Bytes ReadFile(const std::string& path)
{
    Bytes b;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return b;
    // An int rather than a BYTE, so that the byte 0xFF is not mistaken for EOF.
    int c;
    while ((c = fgetc(f)) != EOF) b.push_back(BYTE(c));
    fclose(f);
    return b;
}

// An 8-bit RGBA TIFF (unassociated alpha) written by libtiff.
Bytes MakeTiff(int w, int h, const std::vector<Rgba>& px)
{
    std::string path = TempFolder() + "fixture.tif";
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t) return Bytes();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    // Marks the fourth sample as alpha that has not been multiplied into the colours, matching
    // what Rgba holds.
    uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // All rows go into a single strip.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
    for (int y = 0; y < h; ++y) {
        Bytes row;
        for (int x = 0; x < w; ++x) {
            const Rgba& p = px[size_t(y) * w + x];
            row.insert(row.end(), {p.r, p.g, p.b, p.a});
        }
        TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
    }
    // Closing writes the directory that describes the picture, so the file is complete only after
    // this and must not be read back earlier.
    TIFFClose(t);
    return ReadFile(path);
}

// A PNG of nothing but a signature and an IHDR that claims w x h (with a right CRC).
Bytes PngHeaderOnly(uint32_t w, uint32_t h)
{
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers are stored high byte first. After the two sides come bit depth 8 and colour type
    // 6, which is RGBA.
    BYTE ihdr[13] = {BYTE(w >> 24), BYTE(w >> 16), BYTE(w >> 8), BYTE(w),
                     BYTE(h >> 24), BYTE(h >> 16), BYTE(h >> 8), BYTE(h), 8, 6, 0, 0, 0};
    b.insert(b.end(), ihdr, ihdr + 13);
    // The CRC covers the chunk's type and data but not its length field: it starts at 8 + 4 = 12
    // and runs over 4 + 13 = 17 bytes.
    uLong crc = crc32(0, b.data() + 12, 17);
    b.insert(b.end(), {BYTE(crc >> 24), BYTE(crc >> 16), BYTE(crc >> 8), BYTE(crc)});
    // an IDAT with a few bytes of a zlib stream, so the reader gets that far
    b.insert(b.end(), {0, 0, 0, 2, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0, 0, 0, 0});
    return b;
}

// Claims any size and depth while holding just eight bytes of pixel data. The file length field,
// 54 + 8 = 62, is true, so the false part is the picture's size.
Bytes BmpHeaderOnly(int32_t w, int32_t h, int bpp)
{
    Bytes b = {'B', 'M'};
    Put32(b, 62);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, uint32_t(bpp));
    // Compression, image size, both resolutions and both colour counts are zero, which fills the
    // info header up to its 40 bytes.
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    b.insert(b.end(), 8, 0x55);
    return b;
}

// A baseline JPEG start whose frame header claims w x h.
Bytes JpegHeaderOnly(uint16_t w, uint16_t h)
{
    // The frame segment's length of 17 is 8 fixed bytes plus 3 for each of three components, and
    // height comes before width. No tables or scan follow, only the end marker.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, BYTE(h >> 8), BYTE(h), BYTE(w >> 8), BYTE(w), 3,
               1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0};
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// A little-endian TIFF whose only directory claims w x h 8-bit grey pixels.
Bytes TiffHeaderOnly(uint32_t w, uint32_t h)
{
    Bytes b = {'I', 'I', 42, 0};
    Put32(b, 8);
    // Must equal the number of entry calls below, since a reader finds the end of the directory by
    // this count.
    const uint16_t n = 8;
    Put16(b, n);
    // An entry takes 12 bytes. In little-endian order a 16-bit value sits in the first half of the
    // value field, so writing 32 bits serves types 3 and 4 alike.
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        Put16(b, tag);
        Put16(b, type);
        Put32(b, count);
        Put32(b, value);
    };
    entry(256, 4, 1, w);    // width
    entry(257, 4, 1, h);    // length
    entry(258, 3, 1, 8);    // bits per sample
    entry(259, 3, 1, 1);    // no compression
    entry(262, 3, 1, 1);    // black is zero
    entry(273, 4, 1, 200);  // strip offset
    entry(278, 4, 1, h);    // rows per strip
    entry(279, 4, 1, 16);   // strip bytes
    Put32(b, 0);
    // Header, directory and end mark take 8 + 2 + 8 * 12 + 4 = 110 bytes. Filling up to 216 places
    // the strip, 16 bytes at offset 200, wholly inside the file, so only the claimed size is out
    // of step with the data.
    b.resize(216, 0x80);
    return b;
}

// --- a device context over known pixels --------------------------------------------

class Canvas {
public:
    Canvas(int w, int h, COLORREF fill) : w_(w), h_(h)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        // A negative height makes the first row in memory the top one, so that At can index with y
        // * w + x. At 32 bits a pixel the rows need no padding.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(NULL);
        bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), NULL, 0);
        old_ = SelectObject(dc_, bmp_);
        // A COLORREF keeps red in the low byte, the bitmap keeps blue there, so the two are
        // swapped: RGB(40, 80, 120) is 0x00785028 and is stored as 0x00285078.
        for (int i = 0; i < w * h; ++i) bits_[i] = ((fill & 0xFF) << 16) | (fill & 0xFF00) | ((fill >> 16) & 0xFF);
    }
    ~Canvas()
    {
        // The bitmap has to leave the context before it can be deleted, so the original object is
        // selected back first.
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const
    {
        // GDI may hold drawing calls back in a batch. Without the flush, memory could be read
        // before they have been carried out.
        GdiFlush();
        DWORD v = bits_[y * w_ + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int w() const { return w_; }
    int h() const { return h_; }

private:
    int w_, h_;
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ old_;
    // This memory belongs to the bitmap and goes away with it, so it is not freed separately.
    DWORD* bits_ = nullptr;
};

// Adding 127 rounds to the nearest value. For 200 over 40 at alpha 128 the sum is 25600 + 5080 =
// 30680, and 30807 / 255 gives 120. Alpha 0 returns dst and alpha 255 returns src exactly.
int Blend(int src, int dst, int a) { return (src * a + dst * (255 - a) + 127) / 255; }

// The default tolerance of 1 leaves room for drawing code that rounds differently from Blend.
void ExpectNear(COLORREF got, int r, int g, int b, int tol = 1)
{
    EXPECT_NEAR(GetRValue(got), r, tol) << std::hex << got;
    EXPECT_NEAR(GetGValue(got), g, tol) << std::hex << got;
    EXPECT_NEAR(GetBValue(got), b, tol) << std::hex << got;
}

// The three channels differ, so a drawing that swaps red and blue cannot pass unnoticed.
const COLORREF kBack = RGB(40, 80, 120);

// --- drawing --------------------------------------------------------------------------

TEST(CxImageDraw, AlphaPngBlendsOverTheBackground)
{
    // The first three pixels share one colour and differ only in alpha, covering nothing, half and
    // full. The fully clear one must leave the background's 40, 80, 120.
    std::vector<Rgba> px = {{200, 10, 250, 0}, {200, 10, 250, 128}, {200, 10, 250, 255}, {20, 220, 40, 64}};
    CxImage img;
    Bytes png = MakePng(4, 1, px);
    ASSERT_TRUE(img.Decode(png.data(), DWORD(png.size()), CXIMAGE_FORMAT_PNG)) << img.GetLastError();
    EXPECT_TRUE(img.AlphaIsValid());
    Canvas c(10, 5, kBack);
    // Without a size the picture is drawn at its own, so it covers x from 3 to 6 in row 2. Columns
    // 2 and 7 are its direct neighbours.
    EXPECT_EQ(img.Draw(c.dc(), 3, 2), 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(c.At(3 + i, 2), Blend(px[i].r, 40, px[i].a), Blend(px[i].g, 80, px[i].a),
                   Blend(px[i].b, 120, px[i].a));
    }
    // nothing around the picture changes
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(c.At(x, 1), kBack);
        EXPECT_EQ(c.At(x, 3), kBack);
    }
    EXPECT_EQ(c.At(2, 2), kBack);
    EXPECT_EQ(c.At(7, 2), kBack);

    // stretched to twice the size each picture pixel covers 2 x 2
    Canvas s(8, 2, kBack);
    EXPECT_EQ(img.Draw(s.dc(), 0, 0, 8, 2), 1);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y) {
            const Rgba& p = px[x / 2];
            ExpectNear(s.At(x, y), Blend(p.r, 40, p.a), Blend(p.g, 80, p.a), Blend(p.b, 120, p.a));
        }
}

TEST(CxImageDraw, TransparentColourLeavesTheBackground)
{
    // The last pixel differs from the transparent colour by one step of red, which tests that the
    // match is exact.
    std::vector<Rgba> px = {{255, 0, 255, 255}, {200, 30, 30, 255}, {255, 0, 255, 255}, {254, 0, 255, 255}};
    Bytes bmp = MakeBmp24(4, 1, px);
    CxImage img;
    ASSERT_TRUE(img.Decode(bmp.data(), DWORD(bmp.size()), CXIMAGE_FORMAT_BMP)) << img.GetLastError();
    EXPECT_FALSE(img.AlphaIsValid());
    {  // without a transparent colour the picture is opaque
        Canvas c(4, 1, kBack);
        img.Draw(c.dc(), 0, 0);
        EXPECT_EQ(c.At(0, 0), RGB(255, 0, 255));
    }
    img.SetTransColor(RGB(255, 0, 255));
    Canvas c(8, 2, kBack);
    RECT r = {0, 0, 8, 2};
    // The rectangle doubles the picture both ways: columns 0 and 1 come from the first pixel, 2
    // from the second, 4 from the third and 6 from the fourth.
    EXPECT_EQ(img.Draw(c.dc(), r), 1);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(c.At(0, y), kBack);
        EXPECT_EQ(c.At(1, y), kBack);
        EXPECT_EQ(c.At(2, y), RGB(200, 30, 30));
        EXPECT_EQ(c.At(4, y), kBack);
        EXPECT_EQ(c.At(6, y), RGB(254, 0, 255)) << "only the exact colour is left out";
    }
}

TEST(CxImageDraw, ClipRectangleAndHugeTargetsStayBounded)
{
    std::vector<Rgba> px(4, Rgba{250, 250, 0, 255});
    Bytes png = MakePng(2, 2, px, PNG_COLOR_TYPE_RGB);
    CxImage img;
    ASSERT_TRUE(img.Decode(png.data(), DWORD(png.size())));
    Canvas c(6, 6, kBack);
    // Right and bottom are exclusive, so only columns and rows 2 and 3 may be painted, although
    // the target covers the whole canvas.
    RECT clip = {2, 2, 4, 4};
    EXPECT_EQ(img.Draw(c.dc(), 0, 0, 6, 6, &clip), 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(c.At(x, y), (x >= 2 && x < 4 && y >= 2 && y < 4) ? RGB(250, 250, 0) : kBack);
    // a target far larger than any memory is cut to what the context shows
    Canvas big(16, 16, kBack);
    // The far edge, -1000000 + 2000000000 = 1999000000, still fits an int, while a buffer for the
    // whole target could not be allocated.
    EXPECT_EQ(img.Draw(big.dc(), -1000000, -1000000, 2000000000, 2000000000), 1);
    EXPECT_EQ(big.At(15, 15), RGB(250, 250, 0));
}

TEST(CxImageDraw, SmoothStretchFiltersAndPlainStretchRepeats)
{
    std::vector<Rgba> px = {{0, 0, 0, 255}, {255, 255, 255, 255}};
    Bytes png = MakePng(2, 1, px);
    CxImage img;
    ASSERT_TRUE(img.Decode(png.data(), DWORD(png.size())));
    Canvas plain(8, 1, kBack), smooth(8, 1, kBack);
    img.Draw(plain.dc(), 0, 0, 8, 1, nullptr, false);
    img.Draw(smooth.dc(), 0, 0, 8, 1, nullptr, true);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(plain.At(x, 0), x < 4 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    EXPECT_EQ(smooth.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(smooth.At(7, 0), RGB(255, 255, 255));
    // The exact filter is left open: values must not fall from left to right, and at least two
    // must lie clearly between black and white. A ramp of 0, 0, 32, 96, 159, 223, 255, 255 would
    // pass with four.
    int last = -1, between = 0;
    for (int x = 0; x < 8; ++x) {
        int v = GetRValue(smooth.At(x, 0));
        EXPECT_GE(v, last);
        last = v;
        if (v > 10 && v < 245) ++between;
    }
    EXPECT_GE(between, 2);
}

TEST(CxImageDraw, EmptyPictureDrawsNothing)
{
    CxImage img;
    Canvas c(4, 4, kBack);
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(img.GetWidth(), 0u);
    EXPECT_EQ(img.Draw(c.dc(), 0, 0, 4, 4), 0);
    // No test writes this file, so the load fails at opening. The object must then be as empty as
    // before.
    EXPECT_FALSE(img.Load((TempFolder() + "missing.png").c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(img.Draw(c.dc(), 0, 0, 4, 4), 0);
    EXPECT_EQ(c.At(0, 0), kBack);
    EXPECT_EQ(c.At(3, 3), kBack);
}

// --- loading --------------------------------------------------------------------------

TEST(CxImageLoad, TypedLoadFallsBackToDetection)
{
    std::vector<Rgba> px = {{1, 2, 3, 255}, {4, 5, 6, 128}, {7, 8, 9, 0}};
    std::string pngNamedBmp = WriteFile("tip.bmp", MakePng(3, 1, px));
    CxImage a;
    ASSERT_TRUE(a.Load(pngNamedBmp.c_str(), CXIMAGE_FORMAT_BMP)) << a.GetLastError();
    // The type reported is the format found in the bytes, not the one asked for.
    EXPECT_EQ(a.GetType(), (DWORD)CXIMAGE_FORMAT_PNG);
    EXPECT_EQ(a.GetWidth(), 3u);
    EXPECT_EQ(a.GetHeight(), 1u);
    EXPECT_EQ(a.AlphaGet(1, 0), 128);
    // This pixel has alpha 0, yet its colour must survive decoding.
    EXPECT_EQ(a.GetPixelColor(2, 0), RGB(7, 8, 9));

    std::string bmpNamedPng = WriteFile("border.png", MakeBmp24(3, 2, {{9, 9, 9, 255}, {1, 1, 1, 255},
                                                                      {2, 2, 2, 255}, {3, 3, 3, 255},
                                                                      {4, 4, 4, 255}, {5, 5, 5, 255}}));
    CxImage b(bmpNamedPng.c_str(), CXIMAGE_FORMAT_PNG);
    ASSERT_TRUE(b.IsValid()) << b.GetLastError();
    EXPECT_EQ(b.GetType(), (DWORD)CXIMAGE_FORMAT_BMP);
    EXPECT_EQ(b.GetPixelColor(0, 0), RGB(9, 9, 9)) << "the first row is the top one";
    EXPECT_EQ(b.GetPixelColor(2, 1), RGB(5, 5, 5));

    // a second load replaces the picture; a failed one empties it
    ASSERT_TRUE(b.Load(pngNamedBmp.c_str(), CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_EQ(b.GetWidth(), 3u);
    // Neither the requested format nor detection matches the text, and the picture loaded just
    // before must not stay behind.
    EXPECT_FALSE(b.Load(WriteFile("text.png", Bytes{'h', 'e', 'l', 'l', 'o'}).c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(b.IsValid());
}

TEST(CxImageLoad, PngKindsDecodeToTheSamePixels)
{
    // All pixels are opaque greys, so each colour type below, grey included, can hold them without
    // loss.
    std::vector<Rgba> px = {{10, 10, 10, 255}, {200, 200, 200, 255}, {90, 90, 90, 255}, {0, 0, 0, 255}};
    struct Case {
        const char* name;
        int type, depth;
        bool interlaced;
    } cases[] = {{"grey", PNG_COLOR_TYPE_GRAY, 8, false},
                 {"rgb16", PNG_COLOR_TYPE_RGB, 16, false},
                 {"rgba interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
                 {"palette", PNG_COLOR_TYPE_PALETTE, 8, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bytes png = MakePng(2, 2, px, k.type, k.depth, k.interlaced);
        CxImage img;
        ASSERT_TRUE(img.Decode(png.data(), DWORD(png.size()), CXIMAGE_FORMAT_PNG)) << img.GetLastError();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(img.GetPixelColor(i % 2, i / 2), RGB(px[i].r, px[i].g, px[i].b));
    }
    // a palette with transparency entries gives alpha
    std::vector<Rgba> keyed = {{255, 0, 0, 0}, {0, 255, 0, 255}};
    Bytes png = MakePng(2, 1, keyed, PNG_COLOR_TYPE_PALETTE);
    CxImage img;
    ASSERT_TRUE(img.Decode(png.data(), DWORD(png.size())));
    EXPECT_TRUE(img.AlphaIsValid());
    EXPECT_EQ(img.AlphaGet(0, 0), 0);
    EXPECT_EQ(img.AlphaGet(1, 0), 255);
}

TEST(CxImageLoad, JpegAndTiffAreFoundByDetection)
{
    Bytes jpg = MakeJpeg(16, 16, {200, 40, 60, 255});
    CxImage j;
    // PNG is asked for on purpose, so success depends on detection.
    ASSERT_TRUE(j.Decode(jpg.data(), DWORD(jpg.size()), CXIMAGE_FORMAT_PNG)) << j.GetLastError();
    EXPECT_EQ(j.GetType(), (DWORD)CXIMAGE_FORMAT_JPG);
    EXPECT_EQ(j.GetWidth(), 16u);
    ExpectNear(j.GetPixelColor(8, 8), 200, 40, 60, 6);
    EXPECT_FALSE(j.AlphaIsValid());

    std::vector<Rgba> px = {{255, 0, 0, 255}, {0, 0, 255, 128}, {0, 255, 0, 0}, {10, 20, 30, 255}};
    Bytes tif = MakeTiff(2, 2, px);
    ASSERT_FALSE(tif.empty());
    CxImage t;
    ASSERT_TRUE(t.Decode(tif.data(), DWORD(tif.size()))) << t.GetLastError();
    EXPECT_EQ(t.GetType(), (DWORD)CXIMAGE_FORMAT_TIF);
    EXPECT_TRUE(t.AlphaIsValid());
    EXPECT_EQ(t.GetPixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(t.GetPixelColor(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(t.AlphaGet(1, 0), 128);
    // A tolerance of 2 allows for colour that was multiplied by alpha and divided back. At alpha 0
    // such a round trip loses the colour, so for (0, 1) only alpha is checked.
    ExpectNear(t.GetPixelColor(1, 0), 0, 0, 255, 2);
    EXPECT_EQ(t.AlphaGet(0, 1), 0);
}

// --- hostile files -------------------------------------------------------------------

TEST(CxImageHostile, LyingOrForeignFilesFailCleanly)
{
    const BYTE jp2[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A, 0, 0, 0, 0};
    // The sizes strain different sums: 100000 x 100000 pixels exceed 32 bits, 30000 x 30000 x 3 =
    // 2700000000 bytes exceed a signed int, and INT32_MIN has no positive counterpart when a
    // top-down height is negated.
    struct Case {
        const char* name;
        Bytes data;
        DWORD type;
    } cases[] = {
        {"png beyond any side", PngHeaderOnly(100000, 100000), CXIMAGE_FORMAT_PNG},
        {"png over the pixel ceiling", PngHeaderOnly(8000, 8000), CXIMAGE_FORMAT_PNG},
        {"png 1 x 4 billion", PngHeaderOnly(1, 0x7FFFFFFF), CXIMAGE_FORMAT_UNKNOWN},
        {"bmp of 30000 x 30000", BmpHeaderOnly(30000, 30000, 24), CXIMAGE_FORMAT_BMP},
        {"bmp of the smallest height", BmpHeaderOnly(4, INT32_MIN, 24), CXIMAGE_FORMAT_BMP},
        {"bmp of negative width", BmpHeaderOnly(-4, 4, 24), CXIMAGE_FORMAT_BMP},
        {"bmp short of its pixels", BmpHeaderOnly(100, 100, 32), CXIMAGE_FORMAT_BMP},
        {"bmp of 7 bits a pixel", BmpHeaderOnly(2, 2, 7), CXIMAGE_FORMAT_BMP},
        {"jpeg of 65000 x 65000", JpegHeaderOnly(65000, 65000), CXIMAGE_FORMAT_JPG},
        {"tiff of 100000 x 100000", TiffHeaderOnly(100000, 100000), CXIMAGE_FORMAT_UNKNOWN},
        {"tiff of 0 x 5", TiffHeaderOnly(0, 5), CXIMAGE_FORMAT_UNKNOWN},
        {"text named png", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, CXIMAGE_FORMAT_PNG},
        {"broken png signature", [] {
             Bytes b = MakePng(2, 2, std::vector<Rgba>(4, Rgba{1, 2, 3, 4}));
             // The rest of the file stays a valid PNG, so refusal depends on the signature alone.
             b[1] = 'Q';
             return b;
         }(), CXIMAGE_FORMAT_PNG},
        {"png body after a bmp signature", [] {
             Bytes b = MakePng(2, 2, std::vector<Rgba>(4, Rgba{1, 2, 3, 4}));
             b[0] = 'B';
             b[1] = 'M';
             return b;
         }(), CXIMAGE_FORMAT_UNKNOWN},
        {"jpeg-2000", Bytes(jp2, jp2 + sizeof jp2), CXIMAGE_FORMAT_UNKNOWN},
        {"one byte", Bytes{0x89}, CXIMAGE_FORMAT_PNG},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CxImage img;
        EXPECT_FALSE(img.Decode(k.data.data(), DWORD(k.data.size()), k.type));
        EXPECT_FALSE(img.IsValid());
        EXPECT_NE(std::string(img.GetLastError()), "");
        // and the same through a file
        EXPECT_FALSE(img.Load(WriteFile("hostile.bin", k.data).c_str(), k.type));
        EXPECT_FALSE(img.IsValid());
    }
    CxImage img;
    EXPECT_FALSE(img.Load(WriteFile("empty.png", Bytes()).c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(img.Load(nullptr, CXIMAGE_FORMAT_PNG));
    // The length claims 100 bytes, so the null pointer has to be noticed before anything is read.
    EXPECT_FALSE(img.Decode(nullptr, 100, CXIMAGE_FORMAT_PNG));
}

struct Fixture {
    const char* name;
    Bytes data;
};

std::vector<Fixture> GoodFiles()
{
    std::vector<Rgba> px;
    // Values wrap at 256, giving varied pixels: i = 40 gives 24, 215, 120 and 80.
    for (int i = 0; i < 12 * 9; ++i) px.push_back({BYTE(i * 7), BYTE(255 - i), BYTE(i * 3), BYTE(i * 2)});
    std::vector<Fixture> v;
    v.push_back({"png", MakePng(12, 9, px)});
    v.push_back({"png interlaced", MakePng(12, 9, px, PNG_COLOR_TYPE_RGB, 8, true)});
    v.push_back({"bmp", MakeBmp24(12, 9, px)});
    v.push_back({"jpeg", MakeJpeg(24, 17, {30, 140, 220, 255})});
    v.push_back({"tiff", MakeTiff(12, 9, px)});
    return v;
}

TEST(CxImageHostile, EveryTruncationFails)
{
    for (const Fixture& f : GoodFiles()) {
        SCOPED_TRACE(f.name);
        ASSERT_GT(f.data.size(), 60u);
        CxImage whole;
        // The intact file must decode first; otherwise the cuts below would fail for the wrong
        // reason.
        ASSERT_TRUE(whole.Decode(f.data.data(), DWORD(f.data.size()))) << whole.GetLastError();
        int accepted = 0;
        // Lengths run from 0 to one byte short of the whole, so even losing the last byte must be
        // noticed. Accepted cuts are counted to give one result per format.
        for (size_t n = 0; n < f.data.size(); ++n) {
            Bytes cut(f.data.begin(), f.data.begin() + n);  // its own buffer: reads past it would show
            CxImage img;
            if (img.Decode(cut.data(), DWORD(cut.size()))) ++accepted;
        }
        EXPECT_EQ(accepted, 0);
    }
}

TEST(CxImageHostile, DamagedBytesNeverCrash)
{
    // A fixed seed repeats the same damage on every run. The sequence carries on from one fixture
    // to the next, so adding or reordering fixtures changes what later ones receive.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so they are shifted out.
        return seed >> 8;
    };
    for (const Fixture& f : GoodFiles()) {
        SCOPED_TRACE(f.name);
        for (int round = 0; round < 400; ++round) {
            Bytes b = f.data;
            int flips = 1 + int(next() % 4);
            for (int k = 0; k < flips; ++k) {
                // most damage in the headers, where sizes and offsets live
                size_t at = (round % 2 ? next() % b.size() : next() % std::min<size_t>(b.size(), 64));
                b[at] = BYTE(next());
            }
            CxImage img;
            bool ok = img.Decode(b.data(), DWORD(b.size()));
            // Either outcome is allowed, because damage to pixel values can leave a readable file
            // and a new byte may equal the old one. The result and the object's state must agree,
            // though.
            EXPECT_EQ(ok, img.IsValid());
            if (ok) {
                EXPECT_TRUE(ImageSizeAllowed(img.GetWidth(), img.GetHeight()));
                Canvas c(8, 8, kBack);
                // Drawing makes the decoded pixels get read, so a picture whose size and buffer
                // disagree would show here.
                img.Draw(c.dc(), 0, 0, 8, 8);
            }
        }
    }
}

}  // namespace
