// The screen image reader against SDL2_image's PCX loader, on the same
// 320 x 200 file in the same run: ours decodes onto a page and loads the
// colour table, SDL_image decodes into a new surface with its palette. Both
// open and read the file each time.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_host.h"
#include "display/display.h"
#include "display/pcx_file.h"
#include "game_setup.h"
#include "host/dos_files.h"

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

// A hostile picture: a header that asks for 200 lines of 255 planes of 65535
// bytes (16.7 MB a line), then 2 GB of zero bytes, each a literal pixel, and
// the palette trailer. The reader's rules have it decode line after line
// until the data ends, so the whole file is read; the figure is what one
// load costs, and the bytes it reads a second.
void BM_HostilePcx(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vork-hostile-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "hostile.pcx";
    const long long size = 2LL * 1024 * 1024 * 1024;
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        uint8_t header[128] = {10, 5, 1, 8};
        header[8] = 319 & 0xFF;  // xmax
        header[9] = 319 >> 8;
        header[10] = 199;   // ymax
        header[65] = 255;   // planes
        header[66] = 0xFF;  // bytes a line
        header[67] = 0xFF;
        std::fwrite(header, 1, sizeof header, f);
        // The rest is a hole that reads as zeros, with the trailer at the end.
        std::fseek(f, static_cast<long>(size - 769), SEEK_SET);
        uint8_t trailer[769] = {12};
        std::fwrite(trailer, 1, sizeof trailer, f);
        std::fclose(f);
    }
    QuietHost host;
    setHost(&host);
    prepareGame(false);
    DosDirectories dirs;
    dirs.current = dir;
    dirs.driveC = dir;
    setDosDirectories(dirs);
    setActivePage(WorkPage);
    moveTo(0, 0);
    for (auto _ : state) {
        if (showPcxFile("hostile.pcx", 0) != kPcxDrawn) {
            state.SkipWithError("the picture was not read");
            break;
        }
        benchmark::DoNotOptimize(display.page[WorkPage][kPageSize - 1]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    setHost(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HostilePcx)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vork::bench
