// Face files read through a stream of our own.

#include "platform/gfx/cairo/face_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace gfx::detail {

namespace {

// FreeType reads a face's header fields and each glyph's metrics a few bytes at a time, each a
// read of its own, and a glyph's loading moves between its outline and its metrics: the file
// comes through a few small windows, the one used longest ago filled again, so that those
// reads are copies rather than calls.
struct FaceFile {
    static constexpr unsigned long kWindowSize = 2048;
    static constexpr int kWindows = 4;

    struct Window {
        unsigned long start = 0;
        unsigned long size = 0;   // 0: holds nothing
        unsigned long used = 0;   // when it last served a read
        unsigned char bytes[kWindowSize];
    };

    FT_StreamRec stream{};
    int fd = -1;
    unsigned long reads = 0;
    Window windows[kWindows];
};

bool ReadAt(int fd, unsigned char* buffer, unsigned long count, unsigned long offset, unsigned long& got)
{
    got = 0;
    while (got < count) {
        ssize_t const n = pread(fd, buffer + got, count - got, off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        got += static_cast<unsigned long>(n);
    }
    return true;
}

FaceFile::Window* WindowFor(FaceFile& file, unsigned long offset, unsigned long count)
{
    FaceFile::Window* oldest = &file.windows[0];
    for (FaceFile::Window& w : file.windows) {
        if (w.size && offset >= w.start && offset + count <= w.start + w.size)
            return &w;
        if (w.used < oldest->used)
            oldest = &w;
    }
    oldest->start = offset;
    if (!ReadAt(file.fd, oldest->bytes, FaceFile::kWindowSize, offset, oldest->size) && oldest->size < count)
        return nullptr;
    return oldest;
}

unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    auto* file = static_cast<FaceFile*>(stream->descriptor.pointer);
    if (count == 0)   // a seek: 0 for success
        return offset <= stream->size ? 0 : 1;
    if (offset >= stream->size)
        return 0;
    count = std::min(count, stream->size - offset);
    if (count > FaceFile::kWindowSize) {   // a table or a long outline: straight into FreeType's memory
        unsigned long got = 0;
        ReadAt(file->fd, buffer, count, offset, got);
        return got;
    }
    FaceFile::Window* const w = WindowFor(*file, offset, count);
    if (!w)
        return 0;
    w->used = ++file->reads;
    unsigned long const have = std::min(count, w->start + w->size - offset);
    std::memcpy(buffer, w->bytes + (offset - w->start), have);
    return have;
}

void Close(FT_Stream stream)
{
    auto* file = static_cast<FaceFile*>(stream->descriptor.pointer);
    close(file->fd);
    delete file;
}

FT_Library Library()
{
    static FT_Library const library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

}

FT_Face OpenFaceFile(char const* path, int index)
{
    FT_Library const library = Library();
    if (!library)
        return nullptr;
    int const fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        close(fd);
        return nullptr;
    }
    auto* file = new FaceFile;
    file->fd = fd;
    file->stream.size = static_cast<unsigned long>(st.st_size);
    file->stream.descriptor.pointer = file;
    file->stream.read = Read;
    file->stream.close = Close;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &file->stream;
    FT_Face face = nullptr;
    // FreeType closes the stream itself when the face fails to open.
    if (FT_Open_Face(library, &args, index, &face) != 0)
        return nullptr;
    return face;
}

}
