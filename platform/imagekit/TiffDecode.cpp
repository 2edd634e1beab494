// TIFF through libtiff, read from memory: the first picture of the file, converted
// by libtiff's RGBA reader (which handles every photometric kind it knows).
#include "platform/imagekit/ImageDecode.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Decodes the first picture of a TIFF held in memory. MemFile takes the place of an open file:
// libtiff's read, seek and size callbacks move a cursor over the caller's bytes. DecodeTiff opens
// the data through them, checks the dimensions, lets libtiff paint a raster and repacks that with
// premultiplication undone. Messages keeps libtiff's error text for the caller; it and the MemFile
// are locals of DecodeTiff, so the TIFF handle is closed before they go.
struct MemFile {
    const BYTE* data;
    uint64_t size;
    uint64_t pos;
};

struct Messages {
    char text[200] = "";
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n)
{
    MemFile* f = static_cast<MemFile*>(h);
    // A seek may have left pos beyond the end; without this test the subtraction below would wrap.
    if (n <= 0 || f->pos >= f->size) return 0;
    uint64_t left = f->size - f->pos;
    uint64_t take = uint64_t(n) < left ? uint64_t(n) : left;
    memcpy(buf, f->data + f->pos, size_t(take));
    f->pos += take;
    return tmsize_t(take);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekProc(thandle_t h, toff_t off, int whence)
{
    MemFile* f = static_cast<MemFile*>(h);
    uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
    // Keeps base + off from wrapping round: with base 100, an offset of 2^64 - 10 is refused.
    if (off > UINT64_MAX - base) return toff_t(-1);
    f->pos = base + off;  // reads past the end return nothing
    return f->pos;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemFile*>(h)->size; }
// Zero tells libtiff that there is no mapping, so it goes through ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char* module, const char* fmt, va_list ap)
{
    Messages* m = static_cast<Messages*>(user);
    // Only the first error is kept, since later ones are often just its consequences.
    if (!m->text[0]) {
        char line[160];
        vsnprintf(line, sizeof line, fmt, ap);
        snprintf(m->text, sizeof m->text, "TIFF: %s", line);
    }
    (void)module;
    return 1;  // handled: nothing is printed
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

bool DecodeTiff(const BYTE* data, size_t size, DecodedImage& out, std::string& error)
{
    MemFile file = {data, size, 0};
    Messages msgs;
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) {
        error = "TIFF: out of memory";
        return false;
    }
    // Limits what one allocation can take on the word of the file's tags: four bytes for each of
    // the most pixels allowed, plus 1024.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kImageMaxPixels * 4 + 1024));
    TIFFOpenOptionsSetErrorHandlerExtR(opts, OnError, &msgs);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, OnWarning, nullptr);
    // "m": no memory mapping, reads only through the procedures above
    TIFF* tif = TIFFClientOpenExt("picture", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc,
                                  SizeProc, MapProc, UnmapProc, opts);
    // libtiff has taken over the settings by the time the open call returns, so the options can go
    // whether it worked or not.
    TIFFOpenOptionsFree(opts);
    if (!tif) {
        error = msgs.text[0] ? msgs.text : "TIFF: not a readable file";
        return false;
    }
    bool ok = false;
    uint32_t w = 0, h = 0;
    char why[1024] = "";
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) ||
        !ImageSizeAllowed(w, h)) {
        error = "TIFF: picture size out of range";
    } else if (!TIFFRGBAImageOK(tif, why)) {
        error = std::string("TIFF: ") + why;
    } else {
        // The raster and out.pixels exist side by side for a while, at four bytes a pixel each.
        std::vector<uint32_t> raster(size_t(w) * h);
        // The last argument makes libtiff stop at the first read error, so a damaged picture fails
        // and is not returned in part.
        if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 1)) {
            uint16_t extra = 0;
            uint16_t* kinds = nullptr;
            out.hasAlpha = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra, &kinds) && extra > 0;
            out.width = w;
            out.height = h;
            out.pixels.resize(raster.size() * 4);
            BYTE* p = out.pixels.data();
            for (uint32_t v : raster) {
                uint32_t r = TIFFGetR(v), g = TIFFGetG(v), b = TIFFGetB(v), a = TIFFGetA(v);
                // Alpha 0 would divide by zero and 255 changes nothing. With a = 128, a red of 64
                // becomes 64 * 255 / 128 = 127; a red of 200 would give 398 and is held at 255.
                if (a != 0 && a != 255) {  // the reader gives premultiplied colours
                    r = r * 255 / a > 255 ? 255 : r * 255 / a;
                    g = g * 255 / a > 255 ? 255 : g * 255 / a;
                    b = b * 255 / a > 255 ? 255 : b * 255 / a;
                }
                p[0] = BYTE(b);
                p[1] = BYTE(g);
                p[2] = BYTE(r);
                p[3] = BYTE(a);
                p += 4;
            }
            ok = true;
        } else {
            error = msgs.text[0] ? msgs.text : "TIFF: damaged picture data";
        }
    }
    TIFFClose(tif);
    if (!ok) out = DecodedImage();
    return ok;
}
