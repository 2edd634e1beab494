// PNG through libpng, read from memory. Every colour type and depth is brought to
// 8-bit blue, green, red and alpha; a tRNS chunk becomes alpha.
#include "platform/imagekit/ImageDecode.h"

#include <png.h>

#include <cstring>

namespace {

// Decodes a PNG held in memory. DecodePng checks the signature, then creates and finally destroys
// the libpng objects; Run sets the limits, registers the conversions and reads the rows straight
// into the output. ReadBytes feeds libpng from the job and moves pos forward. A libpng error goes
// through OnError, which saves the text in the job and jumps back to the setjmp in Run.
struct PngJob {
    const BYTE* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    char message[160] = "";
    png_structp png = nullptr;
    png_infop info = nullptr;
    DecodedImage* out = nullptr;
    std::vector<png_bytep> rows;
};

void ReadBytes(png_structp png, png_bytep dst, png_size_t len)
{
    PngJob* job = static_cast<PngJob*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap, whereas pos + len could. With 10
    // bytes left, a request for 11 fails.
    if (len > job->size - job->pos) png_error(png, "truncated PNG file");
    memcpy(dst, job->data + job->pos, len);
    job->pos += len;
}

void OnError(png_structp png, png_const_charp msg)
{
    PngJob* job = static_cast<PngJob*>(png_get_error_ptr(png));
    snprintf(job->message, sizeof job->message, "PNG: %s", msg ? msg : "error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Runs the decoding; a libpng error returns here through the jump buffer. Every
// object it changes lives in the job, so nothing is lost across the jump.
bool Run(PngJob& job)
{
    if (setjmp(png_jmpbuf(job.png))) return false;
    png_set_read_fn(job.png, &job, ReadBytes);
    png_set_user_limits(job.png, kImageMaxSide, kImageMaxSide);
    // The limits on width and height do not cover ancillary chunks, so their number and the memory
    // for one chunk are capped separately.
    png_set_chunk_cache_max(job.png, 256);
    png_set_chunk_malloc_max(job.png, 8 * 1024 * 1024);
    png_read_info(job.png, job.info);

    png_uint_32 w = png_get_image_width(job.png, job.info);
    png_uint_32 h = png_get_image_height(job.png, job.info);
    // The user limits above bound each side only; this also bounds the product, before the pixels
    // are allocated.
    if (!ImageSizeAllowed(w, h)) png_error(job.png, "picture size out of range");
    int depth = png_get_bit_depth(job.png, job.info);
    int type = png_get_color_type(job.png, job.info);
    bool trns = png_get_valid(job.png, job.info, PNG_INFO_tRNS) != 0;

    // Together these steps make four bytes of any pixel. A 2-bit grey one without tRNS is widened
    // to 8 bits, repeated to three channels and given a filler of 255.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(job.png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(job.png);
    if (trns) png_set_tRNS_to_alpha(job.png);
    if (depth == 16) png_set_strip_16(job.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(job.png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(job.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(job.png);
    png_set_interlace_handling(job.png);
    // This fixes the row layout, so all conversions must be registered before it.
    png_read_update_info(job.png, job.info);
    // The row pointers below are w * 4 bytes apart; a longer row would run into the next one or
    // past the buffer.
    if (png_get_rowbytes(job.png, job.info) != size_t(w) * 4) png_error(job.png, "unexpected row size");

    job.out->width = w;
    job.out->height = h;
    job.out->hasAlpha = (type & PNG_COLOR_MASK_ALPHA) || trns;
    job.out->pixels.assign(size_t(w) * h * 4, 0);
    job.rows.resize(h);
    // These pointers go straight into the pixel vector, which must not be resized until reading
    // ends.
    for (png_uint_32 y = 0; y < h; ++y) job.rows[y] = job.out->pixels.data() + size_t(y) * w * 4;
    png_read_image(job.png, job.rows.data());
    png_read_end(job.png, nullptr);  // a file cut after its pixels fails here
    return true;
}

}  // namespace

bool DecodePng(const BYTE* data, size_t size, DecodedImage& out, std::string& error)
{
    PngJob job;
    job.data = data;
    job.size = size;
    job.out = &out;
    // The check only peeks: pos stays 0, and libpng reads the signature again itself.
    if (size < 8 || png_sig_cmp(const_cast<BYTE*>(data), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    if (!job.png) {
        error = "PNG: out of memory";
        return false;
    }
    // If this returns null, Run is skipped and message stays empty, which gives the out-of-memory
    // text below.
    job.info = png_create_info_struct(job.png);
    bool ok = job.info && Run(job);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    if (!ok) {
        error = job.message[0] ? job.message : "PNG: out of memory";
        out = DecodedImage();
    }
    return ok;
}
