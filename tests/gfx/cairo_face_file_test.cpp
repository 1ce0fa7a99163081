// A face read through the backend's stream of small windows against the same face that
// FreeType opens itself: every glyph's outline and advance alike, and files that are missing,
// not fonts or cut short refused or read without reading past their end.

#include "platform/gfx/cairo/face_file.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace gfx::detail {
namespace {

std::string MatchedFile(char const* family, int weight)
{
    FcPattern* query = FcPatternCreate();
    FcPatternAddString(query, FC_FAMILY, reinterpret_cast<FcChar8 const*>(family));
    FcPatternAddInteger(query, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<char const*>(file);
    if (match)
        FcPatternDestroy(match);
    return path;
}

// What a glyph's loading gives, unscaled and unhinted: the advance and the outline as it stands
// in the file.
struct GlyphRecord {
    FT_Error error = 0;
    FT_Pos advance = 0;
    std::vector<std::pair<FT_Pos, FT_Pos>> points;
    std::vector<char> tags;
    std::vector<short> contours;
    friend bool operator==(GlyphRecord const&, GlyphRecord const&) = default;
};

GlyphRecord Load(FT_Face face, FT_UInt index, FT_Int32 flags)
{
    GlyphRecord r;
    r.error = FT_Load_Glyph(face, index, flags);
    if (r.error)
        return r;
    FT_Outline const& o = face->glyph->outline;
    r.advance = face->glyph->advance.x;
    for (short i = 0; i < o.n_points; ++i)
        r.points.emplace_back(o.points[i].x, o.points[i].y);
    r.tags.assign(o.tags, o.tags + o.n_points);
    r.contours.assign(o.contours, o.contours + o.n_contours);
    return r;
}

class FaceFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&m_library), 0); }
    void TearDown() override { FT_Done_FreeType(m_library); }
    FT_Library m_library = nullptr;
};

TEST_F(FaceFileTest, ReadsEveryGlyphAsTheMappedFileDoes)
{
    for (auto const& [family, weight] : {std::pair{"sans-serif", FC_WEIGHT_REGULAR}, std::pair{"monospace", FC_WEIGHT_BOLD}}) {
        std::string const path = MatchedFile(family, weight);
        ASSERT_FALSE(path.empty()) << family;
        FT_Face mapped = nullptr;
        ASSERT_EQ(FT_New_Face(m_library, path.c_str(), 0, &mapped), 0) << path;
        FT_Face read = OpenFaceFile(path.c_str(), 0);
        ASSERT_NE(read, nullptr) << path;
        EXPECT_EQ(read->num_glyphs, mapped->num_glyphs);
        EXPECT_STREQ(read->family_name, mapped->family_name);
        // Hinted at a read-out's size too: the hinting programs and tables come through the
        // stream as well.
        ASSERT_EQ(FT_Set_Pixel_Sizes(read, 0, 16), 0);
        ASSERT_EQ(FT_Set_Pixel_Sizes(mapped, 0, 16), 0);
        for (FT_Int32 const flags : {FT_Int32(FT_LOAD_NO_SCALE), FT_Int32(FT_LOAD_DEFAULT)}) {
            // Every glyph, then back to the first ones: the windows are filled anew in any order.
            for (FT_Long i = 0; i < mapped->num_glyphs + 64; ++i) {
                FT_UInt const index = FT_UInt(i % mapped->num_glyphs);
                ASSERT_EQ(Load(read, index, flags), Load(mapped, index, flags)) << path << " glyph " << index;
            }
        }
        FT_Done_Face(read);
        FT_Done_Face(mapped);
    }
}

TEST_F(FaceFileTest, RefusesWhatIsNoFace)
{
    EXPECT_EQ(OpenFaceFile("/nonexistent/face.ttf", 0), nullptr);
    EXPECT_EQ(OpenFaceFile("/", 0), nullptr);   // a directory

    std::string const text = ::testing::TempDir() + "not_a_face.ttf";
    std::ofstream(text) << "not a face at all";
    EXPECT_EQ(OpenFaceFile(text.c_str(), 0), nullptr);
    std::remove(text.c_str());
}

// A face file cut short in its outlines: it may open, but no glyph loads from beyond its end,
// and none of those that it still holds differs from the whole file's.
TEST_F(FaceFileTest, FaceCutShortLoadsOnlyWhatItHolds)
{
    std::string const path = MatchedFile("sans-serif", FC_WEIGHT_REGULAR);
    ASSERT_FALSE(path.empty());
    std::ifstream in(path, std::ios::binary);
    std::vector<char> const whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 4096u);
    FT_Face mapped = nullptr;
    ASSERT_EQ(FT_New_Face(m_library, path.c_str(), 0, &mapped), 0);
    for (size_t const keep : {whole.size() / 2, whole.size() - 1, size_t(4096)}) {
        std::string const cut = ::testing::TempDir() + "cut_face.ttf";
        std::ofstream(cut, std::ios::binary).write(whole.data(), std::streamsize(keep));
        if (FT_Face read = OpenFaceFile(cut.c_str(), 0)) {
            for (FT_Long i = 0; i < read->num_glyphs; ++i) {
                GlyphRecord const got = Load(read, FT_UInt(i), FT_LOAD_NO_SCALE);
                if (!got.error) {
                    ASSERT_EQ(got, Load(mapped, FT_UInt(i), FT_LOAD_NO_SCALE)) << keep << " bytes, glyph " << i;
                }
            }
            FT_Done_Face(read);
        }
        std::remove(cut.c_str());
    }
    FT_Done_Face(mapped);
}

}
}
