/*
 * Converts between square RGBA images and the bytes of an icon file. Encoding first selects the
 * usable images, then writes a directory whose offsets are computed ahead from ImageBytes, and
 * last the image bodies in the same order. Parsing checks the directory as a whole and then lets
 * ReadImage accept or refuse each entry by itself. Both directions flip the rows and swap red with
 * blue, so a change to the layout on one side needs its mirror on the other.
 */
#include "resources/icon_file.h"

#include <cstddef>
#include <optional>

namespace chromoring {

namespace {

constexpr size_t DirSize = 6;            // reserved, type, count
constexpr size_t EntrySize = 16;
constexpr size_t InfoHeaderSize = 40;    // BITMAPINFOHEADER
constexpr uint16_t TypeIcon = 1;
constexpr uint32_t BI_RGB = 0;

// Bytes in one mask row: one bit per pixel, padded to a multiple of four bytes. A width of 16
// gives 4, and 33 gives 8.
size_t MaskStride(int size) { return size_t((size + 31) / 32) * 4; }
// Header, colour rows and mask rows together; size 16 gives 40 + 1024 + 64 = 1128. It must equal
// what WriteImage emits, because the directory offsets are summed from it.
size_t ImageBytes(int size)
{
    return InfoHeaderSize + size_t(size) * size * 4 + MaskStride(size) * size;
}

// Appends numbers low byte first, whatever the byte order of the machine: u16(0x1234) adds 34 and
// then 12.
class Writer {
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    void u16(uint16_t v) { u8(uint8_t(v)); u8(uint8_t(v >> 8)); }
    void u32(uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); }
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Neither reader checks bounds, so callers must first make sure that two or four bytes exist at
// the position.
uint16_t U16(std::span<uint8_t const> b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
uint32_t U32(std::span<uint8_t const> b, size_t at) { return U16(b, at) | (uint32_t(U16(b, at + 2)) << 16); }

void WriteImage(Writer& out, display::IconImage const& image)
{
    int const n = image.size;
    out.u32(InfoHeaderSize);
    out.u32(uint32_t(n));
    out.u32(uint32_t(2 * n));            // the colour rows and the mask rows together
    out.u16(1);                          // planes
    out.u16(32);
    out.u32(BI_RGB);
    out.u32(uint32_t(ImageBytes(n) - InfoHeaderSize));
    for (int i = 0; i < 4; ++i)
        out.u32(0);                      // resolution and palette: unused
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            uint8_t const* px = &image.rgba[(size_t(y) * n + x) * 4];
            out.u8(px[2]);
            out.u8(px[1]);
            out.u8(px[0]);
            out.u8(px[3]);
        }
    }
    // The mask marks fully transparent pixels, for readers that ignore alpha.
    for (int y = n - 1; y >= 0; --y) {
        // A fresh zeroed row leaves the padding bits clear.
        std::vector<uint8_t> row(MaskStride(n));
        for (int x = 0; x < n; ++x) {
            // The leftmost pixel takes the highest bit: x = 10 sets 0x20 in byte 1.
            if (image.rgba[(size_t(y) * n + x) * 4 + 3] == 0)
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
        for (uint8_t v : row)
            out.u8(v);
    }
}

// One entry's image, or nothing when it is not a square 32-bit DIB that fits in the file.
std::optional<display::IconImage> ReadImage(std::span<uint8_t const> file, size_t entry)
{
    // A byte cannot hold 256, so the directory stores that size as 0.
    int const width = file[entry] ? file[entry] : 256;
    int const height = file[entry + 1] ? file[entry + 1] : 256;
    uint32_t const length = U32(file, entry + 8);
    uint32_t const offset = U32(file, entry + 12);
    // Testing the offset first keeps the subtraction from wrapping, and comparing against the
    // remainder avoids a 32-bit sum of offset and length that could overflow.
    if (width != height || offset > file.size() || length > file.size() - offset)
        return std::nullopt;
    std::span<uint8_t const> const dib = file.subspan(offset, length);
    int const n = width;
    if (dib.size() < InfoHeaderSize)
        return std::nullopt;
    size_t const colours = U32(dib, 0);   // the pixels follow a header of this size
    // The bytes after the header must hold both colour and mask rows, 1088 for size 16. Later
    // indexing into the DIB relies on this check.
    if (colours < InfoHeaderSize || colours > dib.size() || dib.size() - colours < ImageBytes(n) - InfoHeaderSize)
        return std::nullopt;
    // The stored height counts colour and mask rows together, hence twice the size.
    if (int32_t(U32(dib, 4)) != n || int32_t(U32(dib, 8)) != 2 * n || U16(dib, 14) != 32 || U32(dib, 16) != BI_RGB)
        return std::nullopt;

    size_t const mask = colours + size_t(n) * n * 4;
    display::IconImage image{n, std::vector<uint8_t>(size_t(n) * n * 4)};
    bool any_alpha = false;
    for (int y = 0; y < n; ++y) {
        // Output row 0 comes from the last stored row, since the file runs from the bottom up.
        size_t const src = colours + size_t(n - 1 - y) * n * 4;
        for (int x = 0; x < n; ++x) {
            uint8_t const* bgra = &dib[src + size_t(x) * 4];
            uint8_t* px = &image.rgba[(size_t(y) * n + x) * 4];
            px[0] = bgra[2];
            px[1] = bgra[1];
            px[2] = bgra[0];
            px[3] = bgra[3];
            // A single pixel with nonzero alpha is enough to keep the stored alpha for the whole
            // image and ignore the mask.
            any_alpha = any_alpha || bgra[3] != 0;
        }
    }
    if (!any_alpha) {
        // An image drawn before alpha existed: the AND mask alone says what is transparent.
        for (int y = 0; y < n; ++y) {
            size_t const src = mask + size_t(n - 1 - y) * MaskStride(n);
            for (int x = 0; x < n; ++x) {
                bool const clear = dib[src + size_t(x / 8)] & (0x80 >> (x % 8));
                image.rgba[(size_t(y) * n + x) * 4 + 3] = clear ? 0 : 255;
            }
        }
    }
    return image;
}

}

std::vector<uint8_t> EncodeIconGroup(std::span<display::IconImage const> images)
{
    std::vector<display::IconImage const*> kept;
    for (auto const& image : images) {
        // A directory byte can express sizes from 1 to 256 only, and WriteImage indexes the pixels
        // without checks of its own.
        if (image.size > 0 && image.size <= 256 && image.rgba.size() == size_t(image.size) * image.size * 4)
            kept.push_back(&image);
    }
    Writer out;
    out.u16(0);
    out.u16(TypeIcon);
    out.u16(uint16_t(kept.size()));
    // Bodies start right after the directory. With sizes 48, 32 and 16 the first lies at 6 + 3 *
    // 16 = 54 and the second at 54 + 9640 = 9694.
    size_t offset = DirSize + EntrySize * kept.size();
    for (auto const* image : kept) {
        out.u8(uint8_t(image->size));    // 256 is written as 0
        out.u8(uint8_t(image->size));
        out.u8(0);                       // no palette
        out.u8(0);
        out.u16(1);
        out.u16(32);
        out.u32(uint32_t(ImageBytes(image->size)));
        out.u32(uint32_t(offset));
        offset += ImageBytes(image->size);
    }
    for (auto const* image : kept)
        WriteImage(out, *image);
    // bytes() returns a reference, so without the move the buffer would be copied.
    return std::move(out.bytes());
}

std::vector<display::IconImage> ParseIconGroup(std::span<uint8_t const> bytes)
{
    std::vector<display::IconImage> images;
    if (bytes.size() < DirSize || U16(bytes, 0) != 0 || U16(bytes, 2) != TypeIcon)
        return images;
    size_t const count = U16(bytes, 4);
    // ReadImage reads its entry's fields unchecked, so the full directory has to be present before
    // the loop.
    if (bytes.size() < DirSize + EntrySize * count)
        return images;
    for (size_t i = 0; i < count; ++i) {
        if (auto image = ReadImage(bytes, DirSize + EntrySize * i))
            images.push_back(std::move(*image));
    }
    return images;
}

}
