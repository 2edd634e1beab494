// The card-picture library as the card table uses it: loaded as a library, bitmaps
// taken by id, the library freed again while the bitmaps stay in use.
#include "platform/afx/WinTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A width of 0 means that the size is not fixed; the test then asks for at least 32 by 32.
struct BitmapSpec {
    int id;
    int width;
    int height;
    int bits;
};

std::vector<BitmapSpec> AllBitmaps()
{
    std::vector<BitmapSpec> v = {
        {28784, 0, 0, 24},  // the table's tile: any size
        {28786, 71, 96, 24}, {28788, 71, 96, 24}, {28789, 68, 50, 24}, {28791, 68, 50, 24},
        {28792, 50, 68, 24},
        {28597, 71, 96, 1},  {28598, 68, 50, 1},  {28599, 50, 68, 1},
        {28714, 68, 50, 24}, {28715, 68, 50, 24},
    };
    // 54 faces are four suits of 13 and two jokers at offsets 52 and 53. Each comes in three
    // sizes, so the ids run 28600 to 28653, 28660 to 28713 and 28720 to 28773.
    for (int f = 0; f < 54; ++f) {
        v.push_back({28600 + f, 71, 96, 24});
        v.push_back({28660 + f, 68, 50, 24});
        v.push_back({28720 + f, 50, 68, 24});
    }
    return v;
}

std::string ExeFolder()
{
    char path[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string s(path);
    // Keeps the trailing separator, so a file name can be appended directly. If there is none,
    // npos + 1 wraps to 0 and the result is empty.
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// The stored picture of a bitmap resource, read straight from the library.
struct RawDib {
    // These pointers lead into the library's own resource data and hold no copy, so a RawDib must
    // not be used after the library is freed.
    const BITMAPINFOHEADER* header = nullptr;
    const BYTE* bits = nullptr;
    const RGBQUAD* palette = nullptr;

    int Width() const { return header->biWidth; }
    // A negative height marks a bitmap stored from the top row down; the size is its absolute
    // value.
    int Height() const { return header->biHeight < 0 ? -header->biHeight : header->biHeight; }
    // Colour at (x, y), y counted from the top, as 0x00RRGGBB.
    DWORD Pixel(int x, int y) const
    {
        // Rows are padded to a multiple of four bytes: 71 pixels of 24 bits take 213 bytes, and
        // the stride is 216.
        int stride = ((Width() * header->biBitCount + 31) / 32) * 4;
        // A positive height means that the bottom row is stored first, so y = 0 of a 96-row
        // picture is row 95.
        int row = header->biHeight > 0 ? Height() - 1 - y : y;
        const BYTE* p = bits + static_cast<size_t>(row) * stride;
        if (header->biBitCount == 24) {
            p += x * 3;
            // The bytes lie in the order blue, green, red.
            return (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | p[0];
        }
        // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted right by
        // 5.
        int index = (p[x / 8] >> (7 - x % 8)) & 1;
        const RGBQUAD& q = palette[index];
        return (DWORD(q.rgbRed) << 16) | (DWORD(q.rgbGreen) << 8) | q.rgbBlue;
    }
    // Gives the stored bit without going through the palette, and is right for pictures of one bit
    // per pixel only.
    int Bit(int x, int y) const
    {
        int stride = ((Width() + 31) / 32) * 4;
        int row = header->biHeight > 0 ? Height() - 1 - y : y;
        return (bits[static_cast<size_t>(row) * stride + x / 8] >> (7 - x % 8)) & 1;
    }
};

RawDib ReadDib(HMODULE lib, int id)
{
    RawDib d;
    HRSRC res = FindResourceA(lib, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    // A missing resource leaves header null, which callers must check before they use any other
    // member.
    if (!res) return d;
    HGLOBAL g = LoadResource(lib, res);
    const BYTE* p = static_cast<const BYTE*>(LockResource(g));
    if (!p) return d;
    // A bitmap resource has no file header; it begins directly with the info header.
    d.header = reinterpret_cast<const BITMAPINFOHEADER*>(p);
    DWORD colours = d.header->biClrUsed;
    // Zero stands for a full palette at low depths, so a one-bit picture has two entries and its
    // pixels begin 8 bytes after the header. At 24 bits zero means no palette.
    if (colours == 0 && d.header->biBitCount <= 8) colours = 1u << d.header->biBitCount;
    d.palette = reinterpret_cast<const RGBQUAD*>(p + d.header->biSize);
    d.bits = p + d.header->biSize + colours * sizeof(RGBQUAD);
    return d;
}

class CardRes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The full path makes sure that the copy beside the test is loaded, not one found
        // elsewhere on the search path.
        lib_ = LoadLibraryA((ExeFolder() + "qdcardres.dll").c_str());
        ASSERT_NE(lib_, nullptr) << "qdcardres.dll beside the test, error " << GetLastError();
    }
    void TearDown() override
    {
        // The test that frees the library itself sets lib_ to null, so it is not released twice.
        if (lib_) FreeLibrary(lib_);
    }
    HMODULE lib_ = nullptr;
};

TEST_F(CardRes, EveryBitmapLoadsWithItsSizeAndDepth)
{
    for (const BitmapSpec& s : AllBitmaps()) {
        SCOPED_TRACE(s.id);
        HBITMAP bmp = LoadBitmapA(lib_, MAKEINTRESOURCEA(s.id));
        ASSERT_NE(bmp, nullptr);
        BITMAP info = {};
        ASSERT_EQ(GetObjectA(bmp, sizeof info, &info), (int)sizeof info);
        // Depth is checked on the stored data, because LoadBitmap may convert a colour picture to
        // the format of the screen.
        RawDib raw = ReadDib(lib_, s.id);
        ASSERT_NE(raw.header, nullptr);
        EXPECT_EQ(raw.header->biBitCount, s.bits);
        EXPECT_EQ(raw.header->biCompression, (DWORD)BI_RGB);
        if (s.width) {
            EXPECT_EQ(info.bmWidth, s.width);
            EXPECT_EQ(info.bmHeight, s.height);
        } else {
            EXPECT_GE(info.bmWidth, 32);
            EXPECT_GE(info.bmHeight, 32);
        }
        if (s.bits == 1) {
            EXPECT_EQ(info.bmBitsPixel, 1) << "a mask stays monochrome when loaded";
        }
        DeleteObject(bmp);
    }
}

TEST_F(CardRes, MasksAreTransparentInTheRoundedCornersOnly)
{
    for (int id : {28597, 28598, 28599}) {
        SCOPED_TRACE(id);
        RawDib m = ReadDib(lib_, id);
        ASSERT_NE(m.header, nullptr);
        int w = m.Width(), h = m.Height();
        // bit 1 is transparent: the very corners, never the edges' middles or the centre
        EXPECT_EQ(m.Bit(0, 0), 1);
        EXPECT_EQ(m.Bit(w - 1, 0), 1);
        EXPECT_EQ(m.Bit(0, h - 1), 1);
        EXPECT_EQ(m.Bit(w - 1, h - 1), 1);
        EXPECT_EQ(m.Bit(w / 2, 0), 0);
        EXPECT_EQ(m.Bit(0, h / 2), 0);
        EXPECT_EQ(m.Bit(w / 2, h / 2), 0);
        // Bounds the rounding: eight pixels in from the corner the card must already be opaque.
        EXPECT_EQ(m.Bit(8, 8), 0);
        EXPECT_EQ(m.Pixel(0, 0), 0xFFFFFFu) << "bit 1 is white";
        EXPECT_EQ(m.Pixel(w / 2, h / 2), 0u) << "bit 0 is black";
    }
}

TEST_F(CardRes, BitmapsStayValidAfterTheLibraryIsFreed)
{
    HBITMAP face = LoadBitmapA(lib_, MAKEINTRESOURCEA(28600));
    ASSERT_NE(face, nullptr);
    // The bitmap must not depend on the module. Clearing lib_ afterwards keeps TearDown from
    // freeing it again.
    FreeLibrary(lib_);
    lib_ = nullptr;
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, face);
    // About the middle of a 71 by 96 card. GetPixel gives CLR_INVALID if no usable bitmap is
    // selected.
    COLORREF middle = GetPixel(dc, 35, 48);
    EXPECT_NE(middle, CLR_INVALID);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(face);
}

// The side-ways faces are the deal-pile faces turned; the right-hand seat's jokers are
// turned the other way round.
TEST_F(CardRes, SidewaysFacesAreTheSmallFacesTurned)
{
    // Offset 5 stands for the ordinary cards, 52 and 53 are the jokers. The last two cases turn
    // the same jokers the other way, into pictures with ids of their own.
    struct Case {
        int upright, sideways;
        bool clockwise;
    } cases[] = {{28720 + 5, 28660 + 5, true},  {28720 + 52, 28660 + 52, true},
                 {28720 + 53, 28660 + 53, true}, {28720 + 52, 28714, false},
                 {28720 + 53, 28715, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sideways);
        RawDib up = ReadDib(lib_, c.upright), side = ReadDib(lib_, c.sideways);
        ASSERT_NE(up.header, nullptr);
        ASSERT_NE(side.header, nullptr);
        ASSERT_EQ(side.Width(), up.Height());
        ASSERT_EQ(side.Height(), up.Width());
        int mismatches = 0;
        // An upright card is 50 by 68 and its turned one 68 by 50. The upright pixel (0, 0) is
        // looked for at (67, 0) when turned clockwise and at (0, 49) otherwise.
        for (int y = 0; y < up.Height(); ++y)
            for (int x = 0; x < up.Width(); ++x) {
                // clockwise: the upright card's top row becomes the right-hand column
                DWORD s = c.clockwise ? side.Pixel(up.Height() - 1 - y, x)
                                      : side.Pixel(y, up.Width() - 1 - x);
                // Counted, so that a wrong picture gives one failure and not up to 3400.
                if (s != up.Pixel(x, y)) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(CardRes, SuitsAreRedOrBlackAndTheJokersDiffer)
{
    // The centre pip of the three (face index suit * 13 + 0): clubs and spades black,
    // diamonds and hearts red.
    for (int suit = 0; suit < 4; ++suit) {
        // The first card of each suit: 28600, 28613, 28626 and 28639.
        RawDib d = ReadDib(lib_, 28600 + suit * 13);
        ASSERT_NE(d.header, nullptr);
        DWORD c = d.Pixel(35, 48);
        int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF;
        // Bounds instead of an exact colour leave room for shading; a black pip fails the first
        // condition.
        bool red = r > 150 && g < 80;
        EXPECT_EQ(red, suit == 1 || suit == 2) << "suit " << suit << " colour " << std::hex << c;
    }
    RawDib small = ReadDib(lib_, 28652), big = ReadDib(lib_, 28653);
    int differing = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 71; ++x)
            if (small.Pixel(x, y) != big.Pixel(x, y)) ++differing;
    // Out of 6816 pixels, so more than about six in a hundred must differ; a few stray pixels are
    // not enough.
    EXPECT_GT(differing, 400);
}

}  // namespace
