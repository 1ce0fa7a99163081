// PNG files through GDI+'s own codecs.

#include "platform/gfx/png.h"

#include "platform/gfx/win/gdiplus_flat.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace gfx {

namespace {

// A UTF-8 path in the wide characters the file calls take.
std::wstring WidePath(std::string const& utf8)
{
    int const n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

// Writes rows of the given GDI+ pixel format (stride a multiple of four) as a PNG file.
bool Save(int width, int height, int stride, gdip::PixelFormat format, uint8_t* rows, std::string const& path)
{
    gdip::GpBitmap* made = nullptr;
    if (gdip::GdipCreateBitmapFromScan0(width, height, stride, format, rows, &made) != 0 || !made)
        return false;
    gdip::Image const image(made);
    std::wstring const file = WidePath(path);
    return gdip::GdipSaveImageToFile(gdip::AsImage(image.get()), file.c_str(), &gdip::PngEncoder, nullptr) == 0;
}

// GDI+ opens many kinds of image; only a PNG file's signature is read as one.
bool IsPngFile(std::string const& path)
{
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    FILE* f = _wfopen(WidePath(path).c_str(), L"rb");
    if (!f)
        return false;
    unsigned char head[8] = {};
    bool const ok = std::fread(head, 1, 8, f) == 8 && std::memcmp(head, kSignature, 8) == 0;
    std::fclose(f);
    return ok;
}

}

bool WritePng(Bitmap const& bitmap, std::string const& path)
{
    if (bitmap.empty())
        return false;
    // Our rows are GDI+'s 24-bit ones byte for byte; it only wants to be allowed to write them.
    std::vector<uint8_t> rows(bitmap.data(), bitmap.data() + size_t(bitmap.stride()) * size_t(bitmap.height()));
    return Save(bitmap.width(), bitmap.height(), bitmap.stride(), gdip::PixelFormat24bppRGB, rows.data(), path);
}

bool WritePngRgba(int width, int height, uint8_t const* rgba, std::string const& path)
{
    if (!rgba || width <= 0 || height <= 0)
        return false;
    // GDI+'s 32-bit ARGB is blue, green, red, alpha in memory, not premultiplied.
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < rows.size(); i += 4) {
        rows[i] = rgba[i + 2];
        rows[i + 1] = rgba[i + 1];
        rows[i + 2] = rgba[i];
        rows[i + 3] = rgba[i + 3];
    }
    return Save(width, height, width * 4, gdip::PixelFormat32bppARGB, rows.data(), path);
}

std::optional<Bitmap> ReadPng(std::string const& path)
{
    if (!IsPngFile(path))
        return std::nullopt;
    gdip::GpBitmap* opened = nullptr;
    std::wstring const file = WidePath(path);
    if (gdip::GdipCreateBitmapFromFile(file.c_str(), &opened) != 0 || !opened)
        return std::nullopt;
    gdip::Image const image(opened);
    UINT width = 0, height = 0;
    gdip::GdipGetImageWidth(gdip::AsImage(image.get()), &width);
    gdip::GdipGetImageHeight(gdip::AsImage(image.get()), &height);
    // Premultiplied: the colour channels are the image laid over black.
    gdip::Rect const all{0, 0, INT(width), INT(height)};
    gdip::BitmapData data{};
    if (gdip::GdipBitmapLockBits(image.get(), &all, gdip::ImageLockModeRead, gdip::PixelFormat32bppPARGB, &data) != 0)
        return std::nullopt;
    std::optional<Bitmap> out(std::in_place, int(width), int(height));
    for (UINT y = 0; y < height; ++y) {
        auto const* px = static_cast<uint8_t const*>(data.Scan0) + ptrdiff_t(y) * data.Stride;
        for (UINT x = 0; x < width; ++x, px += 4)
            out->set_pixel(int(x), int(y), RGB(px[2], px[1], px[0]));
    }
    gdip::GdipBitmapUnlockBits(image.get(), &data);
    return out;
}

}
