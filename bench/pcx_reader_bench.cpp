// The screen image reader against SDL2_image's PCX loader, on the same
// 320 x 200 file in the same run: ours decodes onto a page and loads the
// colour table, SDL_image decodes into a new surface with its palette. Both
// open and read the file each time.
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench_host.h"
#include "display/display.h"
#include "display/pcx_file.h"
#include "game_setup.h"

namespace vork::bench {
namespace {

// The title screen: a full-screen picture with lettering and shading.
const char* const kFile = "vork_vol.003";

void BM_ShowPcxFile(benchmark::State& state) {
    QuietHost host;
    setHost(&host);
    prepareGame(false);
    setActivePage(WorkPage);
    moveTo(0, 0);
    for (auto _ : state) {
        if (showPcxFile(kFile, 0) != kPcxDrawn) {
            state.SkipWithError("the picture was not read");
            break;
        }
        benchmark::DoNotOptimize(display.page[WorkPage][kPageSize - 1]);
    }
    setHost(nullptr);
}
BENCHMARK(BM_ShowPcxFile)->Unit(benchmark::kMicrosecond);

void BM_SdlImagePcx(benchmark::State& state) {
    const std::string path = std::string(dataDirectory()) + "/" + kFile;
    for (auto _ : state) {
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        SDL_Surface* surface = file ? IMG_LoadTyped_RW(file, 1, "PCX") : nullptr;
        if (surface == nullptr || surface->w != 320 || surface->h != 200) {
            state.SkipWithError("SDL_image did not read the picture");
            if (surface != nullptr) SDL_FreeSurface(surface);
            break;
        }
        benchmark::DoNotOptimize(surface->pixels);
        SDL_FreeSurface(surface);
    }
}
BENCHMARK(BM_SdlImagePcx)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vork::bench
