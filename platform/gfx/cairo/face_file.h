#pragma once
// Private to the cairo backend: a face file opened for FreeType through reads of the parts it
// asks for, rather than through a mapping of the whole file.

#include <ft2build.h>
#include FT_FREETYPE_H

namespace gfx::detail {

// The face at index in the file at path, or null when it cannot be opened. FT_Done_Face
// closes the file with it.
//
// A mapped file stays resident in every page that a lookup touched and in the pages about
// them that the system maps along, which for a face reaches most of its glyph outlines and
// tables; read into memory, a face keeps only the tables FreeType holds and the outlines of
// the glyphs being loaded.
FT_Face OpenFaceFile(char const* path, int index);

}
