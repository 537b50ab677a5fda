// Baking the engine font: stb_truetype's glyph distance fields and ours, side by side over the
// glyphs the engine bakes at its bake size, and the whole bake into the atlas.
//   build/release/bench/engine_bench --benchmark_filter='GlyphFields|FontBake'
#include <benchmark/benchmark.h>
#include <stb_truetype.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/FileBytes.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphDistanceField.h"

namespace engine {
namespace {

// Compares glyph distance field generation and times a full atlas bake, all from one font loaded
// on first use. Both field benchmarks walk the same glyph list with the same scale, spread and
// edge value, so their times compare directly. The bake benchmark starts from the same font bytes
// and options.
struct EngineFont {
    // `info` points into these bytes, so they must stay unchanged for as long as it is used.
    std::vector<std::uint8_t> ttf;
    stbtt_fontinfo info{};
    std::vector<int> glyphs;  // of Font::DefaultCodepoints
    float scale = 0.0f;
    FontBakeOptions options;

    EngineFont() {
        std::string error;
        if (!FileBytes::Read(Font::DefaultFile(), ttf, &error) ||
            stbtt_InitFont(&info, ttf.data(), 0) == 0) {
            std::abort();
        }
        scale = stbtt_ScaleForMappingEmToPixels(&info, options.bakeSize);
        for (std::uint32_t cp : Font::DefaultCodepoints()) {
            // Index 0 means the font has no glyph for the codepoint, so it is left out.
            if (const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp)); g != 0) {
                glyphs.push_back(g);
            }
        }
    }
    // Field units per pixel: with a spread of 8 this gives 16, so the edge value 128 reaches 0
    // eight pixels outside the outline.
    float DistanceScale() const { return 128.0f / static_cast<float>(options.spread); }
};

const EngineFont& TheFont() {
    static const EngineFont font;
    return font;
}

void BM_GlyphFields_Library(benchmark::State& state) {
    const EngineFont& f = TheFont();
    for (auto _ : state) {
        for (int g : f.glyphs) {
            int w = 0, h = 0, x = 0, y = 0;
            // The library allocates each field, so the timing includes that allocation and its
            // release.
            unsigned char* field = stbtt_GetGlyphSDF(&f.info, f.scale, g, f.options.spread, 128,
                                                     f.DistanceScale(), &w, &h, &x, &y);
            benchmark::DoNotOptimize(field);
            stbtt_FreeSDF(field, nullptr);
        }
    }
    state.counters["glyphs"] = static_cast<double>(f.glyphs.size());
}
BENCHMARK(BM_GlyphFields_Library)->Unit(benchmark::kMillisecond);

void BM_GlyphFields_Ours(benchmark::State& state) {
    const EngineFont& f = TheFont();
    // One bitmap serves every call, unlike the library's field per glyph.
    GlyphFieldBitmap field;
    for (auto _ : state) {
        for (int g : f.glyphs) {
            GlyphDistanceField::Make(f.info, g, f.scale, f.options.spread, 128, f.DistanceScale(),
                                     field);
            benchmark::DoNotOptimize(field.pixels.data());
        }
    }
    state.counters["glyphs"] = static_cast<double>(f.glyphs.size());
}
BENCHMARK(BM_GlyphFields_Ours)->Unit(benchmark::kMillisecond);

void BM_FontBake(benchmark::State& state) {
    const EngineFont& f = TheFont();
    for (auto _ : state) {
        // A fresh font per iteration keeps one bake's result out of the next.
        Font font;
        benchmark::DoNotOptimize(font.Bake(f.ttf, f.options, nullptr));
    }
}
BENCHMARK(BM_FontBake)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
