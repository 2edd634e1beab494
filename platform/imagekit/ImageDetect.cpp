// Format detection and the choice of decoder.
#include "platform/imagekit/ImageDecode.h"

#include <cstring>

// Settles which decoder gets a picture's bytes, and holds the size limit the decoders share.
// DetectImageFormat compares leading signature bytes, ImageFormatSupported answers from the build
// switches, and DecodeImageAs asks it before handing the bytes to one decoder. The caller passes
// the format in, as detection is a separate step that DecodeImageAs does not run.
bool ImageSizeAllowed(uint64_t w, uint64_t h)
{
    // Both sides are bounded before the product is looked at, so w * h stays within 2^28 and
    // cannot overflow. 16384 x 1024 just fits; 16384 x 1025 does not.
    return w > 0 && h > 0 && w <= kImageMaxSide && h <= kImageMaxSide && w * h <= kImageMaxPixels;
}

DWORD DetectImageFormat(const BYTE* d, size_t n)
{
    static const BYTE png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const BYTE jp2[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    if (!d) return CXIMAGE_FORMAT_UNKNOWN;
    if (n >= 8 && memcmp(d, png, 8) == 0) return CXIMAGE_FORMAT_PNG;
    if (n >= 14 && d[0] == 'B' && d[1] == 'M') return CXIMAGE_FORMAT_BMP;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return CXIMAGE_FORMAT_JPG;
    // II means little-endian and MM big-endian; the number 42 follows in that same byte order.
    if (n >= 8 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                   (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42)))
        return CXIMAGE_FORMAT_TIF;
    if (n >= 12 && memcmp(d, jp2, 12) == 0) return CXIMAGE_FORMAT_JP2;
    if (n >= 4 && d[0] == 0xFF && d[1] == 0x4F && d[2] == 0xFF && d[3] == 0x51)
        return CXIMAGE_FORMAT_JPC;
    // A GIF signature is six bytes long, but its last two, the version, are not compared.
    if (n >= 6 && memcmp(d, "GIF8", 4) == 0) return CXIMAGE_FORMAT_GIF;
    return CXIMAGE_FORMAT_UNKNOWN;
}

bool ImageFormatSupported(DWORD format)
{
    switch (format) {
    case CXIMAGE_FORMAT_BMP:
    case CXIMAGE_FORMAT_PNG:
        return true;
    case CXIMAGE_FORMAT_JPG:
#ifdef DORQ_IMAGEKIT_JPEG
        return true;
#else
        return false;
#endif
    case CXIMAGE_FORMAT_TIF:
#ifdef DORQ_IMAGEKIT_TIFF
        return true;
#else
        return false;
#endif
    default:
        return false;
    }
}

bool DecodeImageAs(DWORD format, const BYTE* data, size_t size, DecodedImage& out,
                   std::string& error)
{
    out = DecodedImage();
    if (!data || size == 0) {
        error = "no data";
        return false;
    }
    // This also stops formats whose decoder was compiled out, so the switch below never meets
    // them.
    if (!ImageFormatSupported(format)) {
        error = format == CXIMAGE_FORMAT_JP2 || format == CXIMAGE_FORMAT_JPC
                    ? "JPEG-2000 pictures are not supported by this build"
                    : "no decoder for this picture type";
        return false;
    }
    bool ok = false;
    switch (format) {
    case CXIMAGE_FORMAT_BMP:
        ok = DecodeBmp(data, size, out, error);
        break;
    case CXIMAGE_FORMAT_PNG:
        ok = DecodePng(data, size, out, error);
        break;
#ifdef DORQ_IMAGEKIT_JPEG
    case CXIMAGE_FORMAT_JPG:
        ok = DecodeJpeg(data, size, out, error);
        break;
#endif
#ifdef DORQ_IMAGEKIT_TIFF
    case CXIMAGE_FORMAT_TIF:
        ok = DecodeTiff(data, size, out, error);
        break;
#endif
    default:
        break;
    }
    // A decoder may fail after filling part of out, so the result is emptied here.
    if (!ok) out = DecodedImage();
    return ok;
}
