/*
 * Writes pixels to PNG files and reads them back into a Bitmap, with a cairo image surface in
 * between. Both writers pass WriteSurface a function that makes one 32-bit pixel word, and it does
 * the filling and saving. ReadPng goes the other way, painting the decoded image onto an opaque
 * surface before copying its colours out. Failure shows as false or as an empty optional.
 */
#include "platform/gfx/png.h"

#include <cairo.h>

namespace gfx {

namespace {

// Fills a cairo image surface row by row from pixel(x, y) -> 0xAARRGGBB premultiplied, and writes it.
template<class PixelAt>
bool WriteSurface(cairo_format_t format, int width, int height, std::string const& path, PixelAt pixel_at)
{
    if (width <= 0 || height <= 0)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        // Direct access to the pixels has to stand between this flush and the mark_dirty below, so
        // that cairo neither holds back drawing nor keeps using stale contents.
        cairo_surface_flush(surface);
        uint8_t* const bits = cairo_image_surface_get_data(surface);
        int const stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            // The stride counts bytes, so the row is found on the byte pointer before the cast to
            // words.
            auto* row = reinterpret_cast<uint32_t*>(bits + size_t(y) * size_t(stride));
            for (int x = 0; x < width; ++x)
                row[x] = pixel_at(x, y);
        }
        cairo_surface_mark_dirty(surface);
        ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_destroy(surface);
    return ok;
}

}

bool WritePng(Bitmap const& bitmap, std::string const& path)
{
    return WriteSurface(CAIRO_FORMAT_RGB24, bitmap.width(), bitmap.height(), path, [&](int x, int y) {
        // The bitmap's pixels are three bytes each, blue first.
        uint8_t const* px = bitmap.row(y) + size_t(x) * 3;
        return 0xFF000000u | (uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0];
    });
}

bool WritePngRgba(int width, int height, uint8_t const* rgba, std::string const& path)
{
    if (!rgba)
        return false;
    return WriteSurface(CAIRO_FORMAT_ARGB32, width, height, path, [&](int x, int y) {
        uint8_t const* px = rgba + (size_t(y) * size_t(width) + size_t(x)) * 4;
        unsigned const a = px[3];
        // Cairo wants colours already multiplied by alpha. Adding 127 rounds to nearest: 200 at
        // alpha 128 gives 25727 / 255 = 100. Full alpha leaves the colour unchanged and zero alpha
        // makes it 0.
        auto const pre = [a](unsigned c) { return (c * a + 127) / 255; };
        return (uint32_t(a) << 24) | (pre(px[0]) << 16) | (pre(px[1]) << 8) | pre(px[2]);
    });
}

std::optional<Bitmap> ReadPng(std::string const& path)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    std::optional<Bitmap> image;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // Any format cairo reads to is converted here to plain xRGB words.
        int const width = cairo_image_surface_get_width(surface);
        int const height = cairo_image_surface_get_height(surface);
        cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(rgb);
        // Black goes down first, so transparency is blended against it: white at half alpha reads
        // back as mid grey.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(rgb);
        if (cairo_surface_status(rgb) == CAIRO_STATUS_SUCCESS) {
            // The bitmap is made only once the conversion has succeeded, so a failure leaves the
            // optional empty.
            image.emplace(width, height);
            uint8_t const* bits = cairo_image_surface_get_data(rgb);
            int const stride = cairo_image_surface_get_stride(rgb);
            for (int y = 0; y < height; ++y) {
                auto const* words = reinterpret_cast<uint32_t const*>(bits + size_t(y) * size_t(stride));
                for (int x = 0; x < width; ++x)
                    image->set_pixel(x, y, RGB(uint8_t(words[x] >> 16), uint8_t(words[x] >> 8), uint8_t(words[x])));
            }
        }
        cairo_surface_destroy(rgb);
    }
    cairo_surface_destroy(surface);
    return image;
}

}
