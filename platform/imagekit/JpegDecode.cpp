// JPEG through libjpeg's classic (6b) interface, read from memory. A file that ends
// before its last scan is refused rather than shown half grey.
#include "platform/imagekit/ImageDecode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// Decodes a JPEG held in memory into opaque pixels. DecodeJpeg sets up a job that the library's
// callbacks reach through client_data, Run drives the library in its required order (header,
// start, rows, finish), and DecodeJpeg then destroys and frees everything. Library errors leave by
// longjmp to the top of Run, with the reason kept in the job's message. The shared hitEnd flag,
// set when the input runs out, turns a truncation that libjpeg would tolerate into a failure.
const int kMaxScans = 400;  // progressive files with endless scans are refused
const long kMaxDecoderMemory = 256L * 1024 * 1024;

struct JpegJob {
    jpeg_error_mgr err;
    jpeg_source_mgr src;
    jpeg_progress_mgr progress;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 8] = "";
    bool hitEnd = false;
    const BYTE* data = nullptr;
    size_t size = 0;
    jpeg_decompress_struct cinfo;
    DecodedImage* out = nullptr;
    // Belongs to the job, not to Run, because a longjmp out of the library would skip the
    // destructor of a local vector.
    std::vector<BYTE> row;
};

JpegJob* JobOf(j_common_ptr c) { return reinterpret_cast<JpegJob*>(c->client_data); }

void ErrorExit(j_common_ptr c)
{
    JpegJob* job = JobOf(c);
    char text[JMSG_LENGTH_MAX] = "";
    (*c->err->format_message)(c, text);
    snprintf(job->message, sizeof job->message, "JPEG: %s", text);
    longjmp(job->jump, 1);
}

void EmitMessage(j_common_ptr c, int level)
{
    // Negative levels are warnings. Only the premature-end warning is noted; after the others
    // decoding simply goes on.
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) JobOf(c)->hitEnd = true;
}

void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

// Called only when the data is used up: the decoder gets an end marker and the
// file is marked as cut short.
boolean FillInput(j_decompress_ptr c)
{
    static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
    JobOf(reinterpret_cast<j_common_ptr>(c))->hitEnd = true;
    c->src->next_input_byte = kEnd;
    c->src->bytes_in_buffer = 2;
    return TRUE;
}

// The whole file is already in the buffer, so a skip beyond it can only mean the end of the data.
// A skip of exactly the remaining bytes is still a plain one and leaves zero.
void SkipInput(j_decompress_ptr c, long count)
{
    if (count <= 0) return;
    if (size_t(count) > c->src->bytes_in_buffer) {
        FillInput(c);
        return;
    }
    c->src->next_input_byte += count;
    c->src->bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

void OnProgress(j_common_ptr c)
{
    j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(c);
    // Every scan of a progressive file costs another pass, so a small file could keep the decoder
    // busy for long. Scan 400 is still accepted, scan 401 jumps out.
    if (c->is_decompressor && d->input_scan_number > kMaxScans) {
        JpegJob* job = JobOf(c);
        snprintf(job->message, sizeof job->message, "JPEG: too many scans");
        longjmp(job->jump, 1);
    }
}

bool Run(JpegJob& job)
{
    // Jumps from ErrorExit and OnProgress land here. Run's own locals are plain values, so nothing
    // needs destroying on the way.
    if (setjmp(job.jump)) return false;
    jpeg_decompress_struct& ci = job.cinfo;
    jpeg_create_decompress(&ci);
    ci.client_data = &job;
    // Creating the decompressor clears these fields, so the limit, the progress hook and the
    // source can be attached only afterwards.
    ci.mem->max_memory_to_use = kMaxDecoderMemory;
    ci.progress = &job.progress;
    ci.src = &job.src;
    job.src.init_source = InitSource;
    job.src.fill_input_buffer = FillInput;
    job.src.skip_input_data = SkipInput;
    job.src.resync_to_restart = jpeg_resync_to_restart;
    job.src.term_source = TermSource;
    job.src.next_input_byte = job.data;
    job.src.bytes_in_buffer = job.size;

    if (jpeg_read_header(&ci, TRUE) != JPEG_HEADER_OK || job.hitEnd) {
        snprintf(job.message, sizeof job.message, "JPEG: truncated header");
        return false;
    }
    // Must come before jpeg_start_decompress, which allocates working buffers according to these
    // dimensions.
    if (!ImageSizeAllowed(ci.image_width, ci.image_height)) {
        snprintf(job.message, sizeof job.message, "JPEG: picture size out of range");
        return false;
    }
    bool cmyk = ci.jpeg_color_space == JCS_CMYK || ci.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but has no conversion from CMYK to RGB, so four-channel
    // pictures are converted in the loop below.
    ci.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&ci);
    const uint32_t w = ci.output_width, h = ci.output_height;
    const int comps = ci.output_components;
    if (!ImageSizeAllowed(w, h) || (comps != 3 && comps != 4)) {
        snprintf(job.message, sizeof job.message, "JPEG: unexpected output");
        return false;
    }
    job.out->width = w;
    job.out->height = h;
    // The fill makes every alpha byte opaque; the loop writes only the three colours.
    job.out->pixels.assign(size_t(w) * h * 4, 255);
    job.row.resize(size_t(w) * comps);
    const bool inverted = ci.saw_Adobe_marker;  // Adobe writes CMYK inverted
    while (ci.output_scanline < h) {
        JSAMPROW r = job.row.data();
        // Taken before the read, which advances output_scanline.
        uint32_t y = ci.output_scanline;
        if (jpeg_read_scanlines(&ci, &r, 1) != 1) break;
        BYTE* p = job.out->pixels.data() + size_t(y) * w * 4;
        const BYTE* s = job.row.data();
        for (uint32_t x = 0; x < w; ++x, p += 4, s += comps) {
            if (comps == 3) {
                p[0] = s[2];
                p[1] = s[1];
                p[2] = s[0];
            } else {
                uint32_t c = s[0], m = s[1], ye = s[2], k = s[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    ye = 255 - ye;
                    k = 255 - k;
                }
                // Here 255 means no ink, so each colour is scaled by the black channel. Plain
                // values c = 55 and k = 55 become 200 each, giving 200 * 200 / 255 = 156 for red.
                p[2] = BYTE(c * k / 255);
                p[1] = BYTE(m * k / 255);
                p[0] = BYTE(ye * k / 255);
            }
        }
        if (job.hitEnd) break;
    }
    if (job.hitEnd || ci.output_scanline < h) {
        snprintf(job.message, sizeof job.message, "JPEG: truncated file");
        return false;
    }
    // Finishing reads on to the end marker, so a file cut after its last row may show it only now;
    // hence the further test.
    jpeg_finish_decompress(&ci);
    if (job.hitEnd) {
        snprintf(job.message, sizeof job.message, "JPEG: truncated file");
        return false;
    }
    return true;
}

}  // namespace

bool DecodeJpeg(const BYTE* data, size_t size, DecodedImage& out, std::string& error)
{
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8) {
        error = "not a JPEG file";
        return false;
    }
    // The parentheses zero the whole job, cinfo included, before the member initialisers run, so
    // the destroy call below finds no stray pointers even when creation fails.
    JpegJob* job = new JpegJob();
    job->data = data;
    job->size = size;
    job->out = &out;
    job->cinfo.err = jpeg_std_error(&job->err);
    job->err.error_exit = ErrorExit;
    job->err.emit_message = EmitMessage;
    job->err.output_message = OutputMessage;
    job->progress.progress_monitor = OnProgress;
    // client_data must be set before anything can fail inside jpeg_create_decompress
    job->cinfo.client_data = job;
    bool ok = Run(*job);
    jpeg_destroy_decompress(&job->cinfo);
    if (!ok) {
        error = job->message[0] ? job->message : "JPEG: decoding failed";
        out = DecodedImage();
    }
    delete job;
    return ok;
}
