// Pictures and text: decoding a 512 x 512 PNG, measuring and rendering text runs with DejaVu
// Sans through FreeType (glyphs cached after the first run), and a particle burst's step.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/media/font_cache.h"
#include "engine/media/image.h"
#include "engine/media/particle_emitter.h"

namespace {

// Builds a repeatable RGBA test picture that mixes smooth patterns with noise; the fixed seed
// gives the same pixels to the decoder and the encoder benchmarks.
std::string photoLikePng(int side) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * side * 4);
    eng::RandomEngine random(11);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * side + x) * 4];
            p[0] = static_cast<unsigned char>(x ^ y);
            // The cast keeps the low 8 bits: x = y = 100 gives 10000 >> 4 = 625, stored as 113.
            p[1] = static_cast<unsigned char>((x * y) >> 4);
            p[2] = static_cast<unsigned char>(random() & 0x3f);
            // Alpha falls from 255 to 224 across every 32 columns, so the picture is partly
            // see-through but never empty.
            p[3] = static_cast<unsigned char>(255 - (x & 0x1f));
        }
    }
    eng::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), side, side);
    return image.encodePng();
}

void BM_DecodePng512(benchmark::State& state) {
    const std::string png = photoLikePng(512);
    for (auto _ : state) {
        // A new image each time, so every decode starts from an empty object; destroying it is
        // timed too.
        eng::Image image;
        benchmark::DoNotOptimize(image.initWithImageData(png));
    }
    state.SetLabel(std::to_string(png.size() / 1024) + " KiB");
}
BENCHMARK(BM_DecodePng512)->Unit(benchmark::kMillisecond);

void BM_EncodePng512(benchmark::State& state) {
    eng::Image image;
    image.initWithImageData(photoLikePng(512));
    for (auto _ : state) {
        benchmark::DoNotOptimize(image.encodePng());
    }
}
BENCHMARK(BM_EncodePng512)->Unit(benchmark::kMillisecond);

const char* kCaption = "Bạn có chắc muốn rời bàn? Số tiền cược 1,000,000 sẽ bị trừ.";

void BM_MeasureWrappedText(benchmark::State& state) {
    auto font = eng::FontCache::getInstance()->getDefaultFont();
    // An untimed first call, so the loop measures the layout of the text and not the loading of
    // its glyphs.
    font->measure(kCaption, 24, 300.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->measure(kCaption, 24, 300.0f));
    }
}
BENCHMARK(BM_MeasureWrappedText)->Unit(benchmark::kMicrosecond);

void BM_RenderWrappedText(benchmark::State& state) {
    auto font = eng::FontCache::getInstance()->getDefaultFont();
    // Warmed here as well, so the result does not depend on the measuring benchmark having run
    // before.
    font->render(kCaption, 24, 300.0f, eng::TextAlignment::CENTER);
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->render(kCaption, 24, 300.0f, eng::TextAlignment::CENTER));
    }
}
BENCHMARK(BM_RenderWrappedText)->Unit(benchmark::kMicrosecond);

void BM_RenderMoneyLabelColdCache(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Loading a separate font bypasses the shared one and its cached glyphs. The render must
        // then make the caption's six different characters afresh, while the file loading falls in
        // the paused part.
        auto font = eng::Font::loadFromFile(
            eng::FontCache::getInstance()->findFontFile(eng::FontCache::kDefaultFontName));
        state.ResumeTiming();
        benchmark::DoNotOptimize(font->render("+1,250,000", 32));
    }
}
BENCHMARK(BM_RenderMoneyLabelColdCache)->Unit(benchmark::kMicrosecond);

void BM_ParticleBurstFrame(benchmark::State& state) {
    eng::ParticleConfig config;
    config.totalParticles = 500;
    config.emissionRate = 5000.0f;
    config.life = 2.0f;
    config.speed = 200.0f;
    config.angleVariance = 180.0f;
    config.gravity = eng::Vec2(0.0f, -200.0f);
    // Seeded before the emitter exists, so its particles draw the same random values on each run.
    eng::seedSharedRandomEngine(3);
    eng::ParticleEmitter emitter(config);
    // At 5000 a second a frame adds about 83 particles, so some six frames reach the limit of 500;
    // all 30 take 0.5 s, well within the 2 s life.
    for (int i = 0; i < 30; ++i) {
        emitter.update(1.0f / 60.0f);  // full: 500 particles alive
    }
    for (auto _ : state) {
        emitter.update(1.0f / 60.0f);
        // As particles die the step gets cheaper, so below 400 the emitter is refilled with the
        // timer paused, and the timed frames keep a nearly full load.
        if (emitter.getParticleCount() < 400) {
            state.PauseTiming();
            emitter.resetSystem();
            for (int i = 0; i < 30; ++i) {
                emitter.update(1.0f / 60.0f);
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ParticleBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
