// Laying out the game's text: a button-sized label and a wrapped tutorial paragraph, with the glyphs already
// in the atlas (the steady state of a running game), plus building the atlas itself.

#include <benchmark/benchmark.h>

#include "engine/text/Text.h"

namespace {

using engine::text::FontAtlas;
using engine::text::TextSettings;

// 40 characters with a colour tag and a sprite, like a reward label.
const char* const kLabel = "Found <color=#FFD700>120</color> <sprite=0> in the old chest!";

// About 300 characters of tutorial text.
const char* const kParagraph =
    "Drag on the ground to dig. The deeper you go, the older the things you find: <b>coins</b>, bones, "
    "rings and, if you are lucky, a captain's chest. Your shovel tires as it works, so watch the "
    "<color=orange>stamina bar</color> and rest when it runs low. Boosters make short work of hard rock; "
    "sell what you find to buy better shovels and dig further still.";

TextSettings LabelSettings() {
    TextSettings settings;
    settings.FontSize = 48.0f;
    settings.Box = {600.0f, 90.0f};
    return settings;
}

TextSettings ParagraphSettings() {
    TextSettings settings;
    settings.FontSize = 36.0f;
    settings.Box = {900.0f, 0.0f};
    settings.Horizontal = engine::text::HorizontalAlign::Left;
    settings.Vertical = engine::text::VerticalAlign::Top;
    return settings;
}

FontAtlas& Atlas() {
    static FontAtlas atlas(FontAtlas::FontFolder());
    return atlas;
}

void BM_LayoutLabel(benchmark::State& state) {
    FontAtlas& atlas = Atlas();
    const TextSettings settings = LabelSettings();
    atlas.Layout(kLabel, settings);
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas.Layout(kLabel, settings));
    }
}
BENCHMARK(BM_LayoutLabel);

void BM_LayoutParagraph(benchmark::State& state) {
    FontAtlas& atlas = Atlas();
    const TextSettings settings = ParagraphSettings();
    atlas.Layout(kParagraph, settings);
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas.Layout(kParagraph, settings));
    }
}
BENCHMARK(BM_LayoutParagraph);

void BM_LayoutParagraphShrinkToFit(benchmark::State& state) {
    FontAtlas& atlas = Atlas();
    TextSettings settings = ParagraphSettings();
    settings.Box = {900.0f, 200.0f};
    settings.ShrinkToFit = true;
    atlas.Layout(kParagraph, settings);
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas.Layout(kParagraph, settings));
    }
}
BENCHMARK(BM_LayoutParagraphShrinkToFit);

// The first use: both fonts loaded and printable ASCII of both styles rasterised.
void BM_BuildAtlas(benchmark::State& state) {
    for (auto _ : state) {
        FontAtlas atlas(FontAtlas::FontFolder());
        benchmark::DoNotOptimize(atlas.Version());
    }
}
BENCHMARK(BM_BuildAtlas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
