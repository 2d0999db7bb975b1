// Text and fonts: reading a font file into font data (outlines flattened and
// triangulated, bitmaps rendered), triangulating single glyphs, and laying a
// HUD line out along a baseline. Runs in the data folder (./bench.sh).
#include "Font/BaselineLinear.h"
#include "Font/BaselineSpline.h"
#include "Font/FontDataControlFileFT2.h"
#include "Font/FontGeometrizer.h"
#include "Font/Font.h"

#include <benchmark/benchmark.h>

namespace {

// The benchmarks treat a null result as the font file not being found under Font/, so they skip
// instead of timing a failed load.
std::shared_ptr<FontData> loadData(const char* name)
{
    auto loader = FontDataControlFileFT2::creator(name);
    return loader->create();
}

// A font with the metrics of a real one and nothing to draw with.
class MeasuringFont : public Font
{
public:
    // Only each glyph's width, horizontal bearing and advance are copied, by glyph index. No
    // outline or bitmap is kept, so the font has metrics for layout but nothing to draw.
    explicit MeasuringFont(const FontData& data)
    {
        mGlyphs.resize(data.getGlyphCount());
        for (std::size_t i = 0; i < data.getGlyphCount(); ++i) {
            mGlyphs[i].mWidth = data.mGlyphs[i].mWidth;
            mGlyphs[i].mBearingX = data.mGlyphs[i].mBearingX;
            mGlyphs[i].mAdvance = data.mGlyphs[i].mAdvance;
        }
    }

protected:
    // Rendering is empty, so the layout benchmark times only the placement of the glyphs.
    void doRenderString(const PatchList&) override {}
};

void BM_LoadFontData(benchmark::State& state)
{
    for (auto _ : state) {
        auto data = loadData("Optimus.ttf");
        // Without the file every iteration would fail the same way, so the run is skipped and the
        // loop left at once.
        if (!data) {
            state.SkipWithError("Font/Optimus.ttf not found: run in the data folder");
            break;
        }
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_LoadFontData)->Unit(benchmark::kMillisecond);

void BM_TriangulateGlyph(benchmark::State& state)
{
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    // A nonzero result means no face was made, so only the library is freed before returning.
    if (FT_New_Face(library, "Font/comic.ttf", 0, &face) != 0) {
        state.SkipWithError("Font/comic.ttf not found: run in the data folder");
        FT_Done_FreeType(library);
        return;
    }
    // The argument is a character code ('i', 'B' or '@'). FT_LOAD_NO_SCALE keeps the outline in
    // font units and FT_LOAD_NO_BITMAP makes sure an outline is loaded, which is then triangulated
    // at scale 1.
    FT_Load_Char(face, FT_ULong(state.range(0)), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP);
    const FT_Outline outline = face->glyph->outline;
    std::vector<glm::vec2> vertices;
    std::vector<FontGeometrizer::IndexList> outlines;
    std::vector<FontGeometrizer::triangle_t> triangles;
    for (auto _ : state) {
        // Only the triangles are cleared between iterations. The "points" counter reads the vertex
        // list after the last one.
        triangles.clear();
        FontGeometrizer::triangulate(outline, vertices, outlines, triangles, 1.0f);
        benchmark::DoNotOptimize(triangles.data());
    }
    state.counters["points"] = double(vertices.size());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_TriangulateGlyph)->Arg('i')->Arg('B')->Arg('@')->Unit(benchmark::kMicrosecond);

void BM_LayoutHudLine(benchmark::State& state)
{
    auto data = loadData("Optimus.ttf");
    if (!data) {
        state.SkipWithError("Font/Optimus.ttf not found: run in the data folder");
        return;
    }
    const MeasuringFont font(*data);
    const std::string text = "Score 1234567  Speed 512  Lives +++  Missiles ++";
    BaselineSpline spline;
    spline.mControlPoints = {{{0, 0, 0}, {0, 1, 0}, 1}, {{0, 2, 0}, {0, 1, 0}, 2}, {{4, 0, 0}, {0, 1, 0}, 1},
                             {{8, 2, 0}, {0, 1, 0}, 2}, {{8, 0, 0}, {0, 1, 0}, 1}};
    // update() must follow the change of control points, before layout reads the spline.
    spline.update();
    BaselineLinear line;
    // Argument 0 selects the straight baseline and 1 the spline through the five points. The same
    // test passes true to layoutString for the straight line only.
    const Baseline& baseline = state.range(0) == 0 ? static_cast<const Baseline&>(line) : spline;
    for (auto _ : state)
        benchmark::DoNotOptimize(font.layoutString(text, baseline, state.range(0) == 0, 0.0f));
    // Items are the characters of the line, here 48 per iteration.
    state.SetItemsProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_LayoutHudLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
