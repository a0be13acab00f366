/*
 * Loads, decodes and saves pictures with the libpng simplified API. initWithImageFile first takes
 * a prefetched decoded picture if one exists. Otherwise it reads the file and decodes it through
 * initWithImageData and decodePng, which converts to 8-bit RGBA and premultiplies colour by alpha.
 * initWithDecoded then adopts the pixels by swapping buffers. saveToFile undoes the
 * premultiplication on a copy before writePng, since writePng expects straight alpha. takePixels
 * hands the buffer on and leaves the image without pixels.
 */
#include "framework/CCImage.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "framework/ImagePrefetch.h"
#include "platform/DebugLog.h"

namespace cocos2d {

bool CCImage::initWithImageFile(const char* path) {
    qn::DecodedPicture picture;
    // A picture decoded ahead while the program started is used once; later loads read the file.
    if (path && qn::takePrefetchedPicture(path, picture)) {
        initWithDecoded(std::move(picture));
        return true;
    }
    std::vector<unsigned char> bytes;
    if (!path || !qn::readFileBytes(path, bytes)) {
        qn::logLine("[CCImage] cannot open image file: %s", path ? path : "(null)");
        return false;
    }
    // A failed decode leaves the image as it was, because the picture is adopted only after
    // decodePng succeeds.
    if (!initWithImageData(bytes.data(), bytes.size())) {
        qn::logLine("[CCImage] cannot decode image file: %s", path);
        return false;
    }
    return true;
}

bool CCImage::initWithImageData(const void* data, size_t length) {
    qn::DecodedPicture picture;
    if (!qn::decodePng(data, length, picture)) return false;
    initWithDecoded(std::move(picture));
    return true;
}

void CCImage::initWithDecoded(qn::DecodedPicture&& picture) {
    m_pixels.swap(picture.pixels);
    m_width = picture.width;
    m_height = picture.height;
    m_hasAlpha = picture.hasAlpha;
    // A DecodedPicture holds premultiplied colour, so the flag is set regardless of its source.
    m_premultiplied = true;
}

std::vector<unsigned char> CCImage::takePixels() {
    std::vector<unsigned char> pixels;
    pixels.swap(m_pixels);
    // Only the size is reset; the alpha and premultiplied flags still describe the pixels just
    // handed over.
    m_width = m_height = 0;
    return pixels;
}

bool CCImage::initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0) return false;
    m_width = width;
    m_height = height;
    // Copies width*height*4 bytes, so the caller must supply that many; for example, 2x3 reads 24
    // bytes.
    m_pixels.assign(rgba, rgba + (size_t)width * height * 4);
    m_premultiplied = premultiplied;
    m_hasAlpha = false;
    // Checks every fourth byte, starting at index 3, and stops at the first alpha below 255.
    for (size_t i = 3; i < m_pixels.size(); i += 4)
        if (m_pixels[i] != 255) {
            m_hasAlpha = true;
            break;
        }
    return true;
}

bool CCImage::saveToFile(const char* path, bool opaque) const {
    if (!path || m_pixels.empty()) return false;
    if (!m_premultiplied) return qn::writePng(path, m_pixels.data(), m_width, m_height, false, opaque);
    // The stored pixels stay premultiplied; only this copy is converted.
    std::vector<unsigned char> straight(m_pixels);
    for (size_t i = 0; i < straight.size(); i += 4) {
        unsigned a = straight[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Reverses premultiplication with rounding and clamps to 255, leaving alpha 0 and 255
            // unchanged. For example, colour 200 at alpha 128 is stored as 100 and comes back as
            // (100*255+64)/128 = 199.
            unsigned v = (straight[i + c] * 255u + a / 2) / a;
            straight[i + c] = (unsigned char)(v > 255 ? 255 : v);
        }
    }
    return qn::writePng(path, straight.data(), m_width, m_height, false, opaque);
}

} // namespace cocos2d

namespace qn {

bool decodePng(const void* data, size_t length, DecodedPicture& out) {
    // Pictures larger than this are refused: no project atlas comes near it, and it keeps a
    // damaged header from asking for gigabytes.
    constexpr png_uint_32 kMaxSide = 16384;
    // Fewer than 8 bytes cannot hold the PNG signature.
    if (!data || length < 8) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, length)) return false;
    // At the limit, an RGBA buffer is 16384*16384*4 bytes (1 GiB), the most this function
    // allocates.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // The size is computed after the format is set, so it counts 4 bytes per pixel with tightly
    // packed rows.
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // Stride 0 asks for packed rows, top row first. The image is freed explicitly only on failure
    // paths.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = (int)image.width;
    out.height = (int)image.height;
    out.pixels.swap(pixels);
    out.hasAlpha = false;
    // Premultiply once here so every texture blends with (ONE, ONE_MINUS_SRC_ALPHA).
    unsigned char* p = out.pixels.data();
    for (size_t i = 0, n = (size_t)out.width * out.height; i < n; ++i, p += 4) {
        unsigned a = p[3];
        if (a == 255) continue;
        out.hasAlpha = true;
        // (v*a+127)/255 rounds to nearest: colour 200 at alpha 128 becomes 100, and alpha 0 makes
        // the colour 0.
        p[0] = (unsigned char)((p[0] * a + 127) / 255);
        p[1] = (unsigned char)((p[1] * a + 127) / 255);
        p[2] = (unsigned char)((p[2] * a + 127) / 255);
    }
    return true;
}

bool writePng(const std::string& path, const unsigned char* rgba, int width, int height, bool bottomRowFirst,
              bool opaque) {
    if (!rgba || width <= 0 || height <= 0) return false;
    std::vector<unsigned char> rgb;
    const unsigned char* source = rgba;
    if (opaque) {
        // Copies the three colour bytes of each pixel into a packed RGB buffer; alpha is dropped,
        // not blended.
        rgb.resize((size_t)width * height * 3);
        for (size_t i = 0, n = (size_t)width * height; i < n; ++i) {
            rgb[i * 3] = rgba[i * 4];
            rgb[i * 3 + 1] = rgba[i * 4 + 1];
            rgb[i * 3 + 2] = rgba[i * 4 + 2];
        }
        source = rgb.data();
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    png_int_32 stride = (png_int_32)PNG_IMAGE_ROW_STRIDE(image);
    // A negative stride tells libpng that rows in memory run bottom to top, so the file is still
    // written top row first.
    if (bottomRowFirst) stride = -stride;
    if (!png_image_write_to_file(&image, path.c_str(), 0, source, stride, nullptr)) {
        qn::logLine("[CCImage] cannot write PNG file: %s (%s)", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool readFileBytes(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    // The position at the end gives the size; tellg returns -1 when the stream cannot report one.
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize((size_t)size);
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return false;
    return true;
}

} // namespace qn
