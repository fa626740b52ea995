#include "engine/media/image.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>
#include <csetjmp>
#include <cstdio>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/base/file_utils.h"
#include "engine/media/media_log.h"

// Pictures are decoded with libpng and libjpeg-turbo: every picture from outside (downloads, the
// download cache, the assets) is read by libraries hardened against hostile files, with the
// limits below set before the first allocation. Writing is libpng's too (its zlib is several times
// faster than a compressor compiled here): it only ever sees pixels the program holds, and it
// keeps the bytes of every picture the program writes as they were.

namespace eng {

namespace {

constexpr unsigned char kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegMagic[3] = {0xff, 0xd8, 0xff};

Image::Format sniff(const unsigned char* data, std::size_t length) {
    if (length >= sizeof kPngMagic && std::memcmp(data, kPngMagic, sizeof kPngMagic) == 0) {
        return Image::Format::PNG;
    }
    if (length >= sizeof kJpegMagic && std::memcmp(data, kJpegMagic, sizeof kJpegMagic) == 0) {
        return Image::Format::JPEG;
    }
    return Image::Format::NONE;
}

bool anyTransparent(const std::vector<unsigned char>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return true;
        }
    }
    return false;
}

// Checks the header's size against the limits; when it is refused, writes the reason into
// `reason` and returns false. (It fills a plain buffer because its callers are left by long
// jumps and may hold no object that needs destroying.)
bool sizeAccepted(unsigned long width, unsigned long height, char* reason, std::size_t size) {
    if (width == 0 || height == 0 || width > static_cast<unsigned long>(Image::kMaxSide) ||
        height > static_cast<unsigned long>(Image::kMaxSide)) {
        std::snprintf(reason, size, "%lu x %lu pixels is outside 1 to %d on a side", width, height,
                      Image::kMaxSide);
        return false;
    }
    if (static_cast<std::size_t>(width) * height * 4 > Image::kMaxPixelBytes) {
        std::snprintf(reason, size, "%lu x %lu pixels is more than %zu MiB of pixels", width,
                      height, Image::kMaxPixelBytes >> 20);
        return false;
    }
    return true;
}

// What one decode produced: the RGBA pixels or, when it failed, why.
struct Decoded {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::string error;
};

// ---- PNG ----------------------------------------------------------------------------------

// libpng reports errors by calling back and never returning; the callbacks keep the message
// and jump back to the decode through libpng's own jump buffer.
struct PngSource {
    const unsigned char* data;
    std::size_t length;
    std::size_t offset;
    char error[128];
    bool refused;           // the header asked for more than the limits allow
    std::size_t allocated;  // what libpng holds now, in bytes
};

// libpng's own memory (chunk buffers, rows, the inflate window) comes through these: no single
// block may exceed the chunk limit and all of them together not the decoder's budget, whatever
// a chunk's length field claims. A refused block is an out-of-memory error inside libpng, which
// ends the decode.
struct PngBlockHeader {
    std::size_t size;
    std::max_align_t align;
};

png_voidp pngAllocate(png_structp png, png_alloc_size_t size) {
    auto* source = static_cast<PngSource*>(png_get_mem_ptr(png));
    if (size > Image::kMaxChunkBytes || source->allocated + size > Image::kMaxDecoderBytes) {
        return nullptr;
    }
    void* block = std::malloc(sizeof(PngBlockHeader) + size);
    if (!block) {
        return nullptr;
    }
    static_cast<PngBlockHeader*>(block)->size = size;
    source->allocated += size;
    return static_cast<PngBlockHeader*>(block) + 1;
}

void pngFree(png_structp png, png_voidp pointer) {
    if (!pointer) {
        return;
    }
    PngBlockHeader* block = static_cast<PngBlockHeader*>(pointer) - 1;
    if (auto* source = static_cast<PngSource*>(png_get_mem_ptr(png))) {
        source->allocated -= block->size;
    }
    std::free(block);
}

void pngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->error, sizeof source->error, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}  // a fixable flaw; the decode goes on

// Writing: the bytes are appended to the std::string the write is given; a failure (no memory)
// ends the write as libpng's errors do.
void pngWriteError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    try {
        static_cast<std::string*>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void pngFlush(png_structp) {}

void pngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->length - source->offset) {
        png_error(png, "cut short");
    }
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// Runs in a frame of its own with nothing to destroy: libpng leaves it by a long jump. Every
// object it fills lives in the caller.
bool decodePngInto(PngSource& source, png_structp png, png_infop info, Decoded& out,
                   std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &source, &pngRead);
    // The size is checked from the header chunk before libpng reads anything, so the refusal
    // names the size (libpng's own check below only says the header is invalid).
    if (source.length >= 24 && std::memcmp(source.data + 12, "IHDR", 4) == 0) {
        const auto bigEndian = [&](std::size_t at) {
            return (static_cast<unsigned long>(source.data[at]) << 24) |
                   (static_cast<unsigned long>(source.data[at + 1]) << 16) |
                   (static_cast<unsigned long>(source.data[at + 2]) << 8) |
                   static_cast<unsigned long>(source.data[at + 3]);
        };
        if (!sizeAccepted(bigEndian(16), bigEndian(20), source.error, sizeof source.error)) {
            source.refused = true;
            return false;
        }
    }
    // Refused while the header is read, before any picture memory is taken.
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    // No ancillary chunk (text, colour profile, unknown) may make libpng take more than this, and
    // a stream of them is cut off.
    png_set_chunk_malloc_max(png, Image::kMaxChunkBytes);
    png_set_chunk_cache_max(png, 256);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (!sizeAccepted(width, height, source.error, sizeof source.error)) {
        source.refused = true;
        return false;
    }
    const bool transparentEntries = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    out.hasAlpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || transparentEntries;

    // Whatever the file holds becomes 8-bit RGBA: palettes and grey below 8 bits expand, 16-bit
    // channels keep their high byte, transparency entries become alpha, opaque pictures get an
    // alpha of 255.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !transparentEntries) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        std::snprintf(source.error, sizeof source.error, "unexpected row layout");
        return false;
    }

    out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

Decoded decodePng(const unsigned char* data, std::size_t length) {
    Decoded out;
    PngSource source{data, length, 0, {}, false, 0};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, &pngError,
                                               &pngWarning, &source, &pngAllocate, &pngFree);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        out.error = "out of memory";
        return out;
    }
    std::vector<png_bytep> rows;
    const bool ok = decodePngInto(source, png, info, out, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        out.pixels.clear();
        out.pixels.shrink_to_fit();
        const std::string reason = source.error[0] ? source.error : "unreadable";
        out.error = source.refused ? reason : "corrupt PNG (" + reason + ")";
    }
    return out;
}

// ---- JPEG ---------------------------------------------------------------------------------

// A progressive file may repeat scans without end; real pictures have a dozen or so.
constexpr int kMaxJpegScans = 256;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char error[JMSG_LENGTH_MAX];
    bool cutShort;
    bool refused;  // the header asked for more than the limits allow
};

void jpegError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->error);
    std::longjmp(errors->jump, 1);
}

// Warnings are not printed; the one that says the data ended early fails the decode, so that a
// download cut short is fetched again rather than kept half grey.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<JpegErrors*>(cinfo->err)->cutShort = true;
    }
}

void jpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(errors->error, sizeof errors->error, "more than %d scans", kMaxJpegScans);
        std::longjmp(errors->jump, 1);
    }
}

// CMYK as Adobe writes it (inverted): each colour channel is scaled by the black channel.
void cmykToRgba(const unsigned char* cmyk, unsigned char* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, cmyk += 4, rgba += 4) {
        const unsigned k = cmyk[3];
        rgba[0] = static_cast<unsigned char>((cmyk[0] * k + 127) / 255);
        rgba[1] = static_cast<unsigned char>((cmyk[1] * k + 127) / 255);
        rgba[2] = static_cast<unsigned char>((cmyk[2] * k + 127) / 255);
        rgba[3] = 255;
    }
}

// As decodePngInto: left by a long jump, so it holds nothing that needs destroying.
bool decodeJpegInto(jpeg_decompress_struct& cinfo, JpegErrors& errors, const unsigned char* data,
                    std::size_t length, Decoded& out, std::vector<unsigned char>& row) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // The coefficient buffers of progressive and multi-scan files come from this budget; with no
    // backing store, a file that needs more fails instead of growing.
    cinfo.mem->max_memory_to_use = static_cast<long>(Image::kMaxPixelBytes);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(errors.error, sizeof errors.error, "no picture in the file");
        return false;
    }
    if (!sizeAccepted(cinfo.image_width, cinfo.image_height, errors.error, sizeof errors.error)) {
        errors.refused = true;
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 || cinfo.output_width != cinfo.image_width ||
        cinfo.output_height != cinfo.image_height) {
        std::snprintf(errors.error, sizeof errors.error, "unexpected output layout");
        return false;
    }
    const std::size_t width = cinfo.output_width;
    out.pixels.assign(width * cinfo.output_height * 4, 0);
    row.resize(width * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* target = out.pixels.data() + cinfo.output_scanline * width * 4;
        JSAMPROW rows[1] = {cmyk ? row.data() : target};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
            std::snprintf(errors.error, sizeof errors.error, "cut short");
            return false;
        }
        if (cmyk) {
            cmykToRgba(row.data(), target, width);
        }
    }
    jpeg_finish_decompress(&cinfo);
    if (errors.cutShort) {
        std::snprintf(errors.error, sizeof errors.error, "cut short");
        return false;
    }
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    return true;
}

Decoded decodeJpeg(const unsigned char* data, std::size_t length) {
    Decoded out;
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrors errors;
    std::memset(&errors, 0, sizeof errors);
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &jpegError;
    errors.manager.emit_message = &jpegMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = &jpegProgress;
    cinfo.progress = &progress;
    std::vector<unsigned char> row;
    const bool ok = decodeJpegInto(cinfo, errors, data, length, out, row);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        out.pixels.clear();
        out.pixels.shrink_to_fit();
        const std::string reason = errors.error[0] ? errors.error : "unreadable";
        out.error = errors.refused ? reason : "corrupt JPEG (" + reason + ")";
    }
    return out;
}

}  // namespace

void Image::clear() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
    hasAlpha_ = false;
    format_ = Format::NONE;
    filePath_.clear();
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        logMedia("image \"" + path + "\": no such file");
        return false;
    }
    std::string bytes;
    if (!FileUtils::getInstance()->getContentsFromFile(fullPath, bytes)) {
        logMedia("image \"" + path + "\": cannot be read");
        return false;
    }
    if (!decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                "image \"" + path + "\"")) {
        return false;
    }
    filePath_ = fullPath;
    return true;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t length) {
    clear();
    return decode(data, length, "image data");
}

bool Image::initWithImageData(std::string_view bytes) {
    return initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool Image::decode(const unsigned char* data, std::size_t length, const std::string& source) {
    if (!data || length == 0) {
        logMedia(source + ": empty");
        return false;
    }
    const Format format = sniff(data, length);
    if (format == Format::NONE) {
        logMedia(source + ": not a PNG or JPEG picture");
        return false;
    }
    Decoded decoded = format == Format::PNG ? decodePng(data, length) : decodeJpeg(data, length);
    if (!decoded.error.empty()) {
        logMedia(source + ": " + decoded.error);
        return false;
    }
    pixels_ = std::move(decoded.pixels);
    width_ = decoded.width;
    height_ = decoded.height;
    format_ = format;
    hasAlpha_ = format == Format::PNG && decoded.hasAlpha;
    return true;
}

bool Image::initWithRawData(const unsigned char* rgba, std::size_t length, int width, int height) {
    clear();
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        logMedia("raw image: " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels refused");
        return false;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (length < bytes) {
        logMedia("raw image: " + std::to_string(length) + " bytes for " + std::to_string(width) +
                 " x " + std::to_string(height) + " pixels");
        return false;
    }
    pixels_.assign(rgba, rgba + bytes);
    width_ = width;
    height_ = height;
    format_ = Format::RAW;
    hasAlpha_ = anyTransparent(pixels_);
    return true;
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return initWithRawData(rgba, 0, width, height);  // refused, with its log line
    }
    return initWithRawData(rgba, static_cast<std::size_t>(width) * height * 4, width, height);
}

std::uint32_t Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const unsigned char* p =
        pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x)) *
                             4;
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

std::string Image::encodePng() const {
    std::string out;
    if (pixels_.empty()) {
        return out;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &pngWriteError, &pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, &pngWrite, &pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // zlib's level 3: a fifth of the default level's time for a file a few per cent larger.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool Image::saveToFile(const std::string& fullPath) const {
    if (pixels_.empty()) {
        logMedia("image not saved to \"" + fullPath + "\": the image is empty");
        return false;
    }
    const std::string png = encodePng();
    if (png.empty()) {
        logMedia("image not saved to \"" + fullPath + "\": PNG encoding failed");
        return false;
    }
    if (!FileUtils::getInstance()->writeStringToFile(png, fullPath)) {
        logMedia("image not saved to \"" + fullPath + "\": the file cannot be written");
        return false;
    }
    return true;
}

}  // namespace eng
