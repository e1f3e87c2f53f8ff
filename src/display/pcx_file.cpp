// The screen image reader: run-length encoded PCX scan lines decoded straight
// onto the active page, with the 256-colour palette from the end of the file.
//
// The file is outside input, so nothing in it is trusted: every size in the
// header is clipped before use, and the work done is bounded by the length of
// the file (each step of the decoder consumes a byte of the file or finishes
// a scan line).

#include "display/pcx_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

#include "display/display.h"
#include "host/dos_files.h"
#include "host/file_paths.h"

namespace vork {

namespace {

constexpr int kHeaderSize = 128;
constexpr int kBlockSize = 2048;
constexpr size_t kSystemReadSize = 64 * 1024;
constexpr int kLineBufferSize = 2048;
constexpr long kTrailerSize = 769;  // marker byte and 256 x 3 components
constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kPaletteVersion = 5;
constexpr uint8_t kPaletteMarker = 12;
constexpr uint8_t kRunFlag = 192;

int16_t headerWord(const uint8_t* header, int offset) {
    return static_cast<int16_t>(header[offset] | (header[offset + 1] << 8));
}

// How many of the first `count` bytes come before the first run flag (a byte
// with both top bits set), eight at a time while there are eight.
size_t singlePixels(const uint8_t* bytes, size_t count) {
    constexpr uint64_t kTopBits = 0x8080808080808080ull;
    size_t n = 0;
    for (; n + 8 <= count; n += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + n, 8);
        if ((word & (word << 1) & kTopBits) != 0) break;
    }
    while (n < count && bytes[n] < kRunFlag) ++n;
    return n;
}

// Closes the file on every way out.
struct OpenFile {
    std::FILE* file = nullptr;
    ~OpenFile() {
        if (file) std::fclose(file);
    }
};

// The image data, read in blocks of 2048 bytes.
class BlockReader {
public:
    explicit BlockReader(std::FILE* file) : file_(file) {}

    bool next(uint8_t& byte) {
        if (!fill()) return false;
        byte = block_[at_++];
        return true;
    }

    // Reads the next block when this one is used up; false at the end.
    bool fill() {
        if (at_ < length_) return true;
        if (ended_) return false;
        length_ = std::fread(block_, 1, kBlockSize, file_);
        at_ = 0;
        if (length_ == 0) {
            ended_ = true;
            return false;
        }
        return true;
    }
    // The bytes of the block not yet taken, and taking `n` of them.
    const uint8_t* data() const { return block_ + at_; }
    size_t available() const { return length_ - at_; }
    void skip(size_t n) { at_ += n; }

private:
    std::FILE* file_;
    uint8_t block_[kBlockSize];
    size_t length_ = 0;
    size_t at_ = 0;
    bool ended_ = false;
};

// Run-length decoding; a run that passes the end of a scan line carries its
// surplus over to the next one.
class RunDecoder {
public:
    explicit RunDecoder(BlockReader& in) : in_(in) {}

    // Decodes `length` bytes of one scan line into `line`. Bytes past the end
    // of the line buffer are decoded and dropped, so that the next line
    // starts where the file says. Returns how many bytes were decoded: fewer
    // than `length` only when the data ended.
    long decodeLine(uint8_t* line, long length) {
        long at = 0;
        while (at < length) {
            if (runLeft_ == 0 && at >= kLineBufferSize) {
                // Past what the line buffer keeps, single pixels are only
                // counted, straight from the block: a file of them (however
                // long the header says its lines are) costs one quick pass
                // over its bytes.
                if (!in_.fill()) return at;
                const size_t most =
                    std::min<size_t>(in_.available(), static_cast<size_t>(length - at));
                const size_t n = singlePixels(in_.data(), most);
                at += static_cast<long>(n);
                in_.skip(n);
                if (n > 0) continue;
            }
            if (runLeft_ == 0) {
                uint8_t b;
                if (!in_.next(b)) return at;
                if (b < kRunFlag) {
                    if (at < kLineBufferSize) line[at] = b;
                    ++at;
                    continue;
                }
                if (!in_.next(runValue_)) return at;
                runLeft_ = b - kRunFlag;
                continue;
            }
            const long n = std::min<long>(runLeft_, length - at);
            if (at < kLineBufferSize) {
                const long stored = std::min<long>(n, kLineBufferSize - at);
                std::memset(line + at, runValue_, static_cast<size_t>(stored));
            }
            at += n;
            runLeft_ -= static_cast<int>(n);
        }
        return at;
    }

private:
    BlockReader& in_;
    int runLeft_ = 0;
    uint8_t runValue_ = 0;
};

// The palette trailer: 769 bytes from the end, marker 12 then 256 entries of
// 8-bit components. Anything wrong leaves the colour table as it was.
void loadPalette(std::FILE* file) {
    uint8_t trailer[kTrailerSize];
    if (std::fseek(file, -kTrailerSize, SEEK_END) != 0) return;
    if (std::fread(trailer, 1, kTrailerSize, file) != static_cast<size_t>(kTrailerSize)) return;
    if (trailer[0] != kPaletteMarker) return;
    for (int i = 0; i < 256 * 3; ++i)
        display.palette[i] = static_cast<uint8_t>(trailer[1 + i] >> 2);
}

// Writes the first `count` bytes of a decoded line as row `row` of the image
// at the drawing position; pixels that fall outside the page are left out.
void drawLine(uint8_t* page, const uint8_t* line, int row, int count) {
    const int y = display.state.drawY + row;
    if (y < 0 || y >= kPageHeight) return;
    const int x = display.state.drawX;
    const int first = std::max(0, -x);
    const int end = std::min(count, kPageWidth - x);
    if (first >= end) return;
    std::memcpy(page + y * kPageWidth + x + first, line + first, static_cast<size_t>(end - first));
}

// Sizes in full int so that no header can wrap them; the caps are signed,
// so xmax < xmin gives no columns (or rows) at all.
int columnsOf(const uint8_t* header) {
    return std::min<int>(headerWord(header, 8) - headerWord(header, 4) + 1, kPageWidth);
}
int rowsOf(const uint8_t* header) {
    return std::min<int>(headerWord(header, 10) - headerWord(header, 6) + 1, kPageHeight);
}
long lineLengthOf(const uint8_t* header) {
    const long planes = header[65];
    const long bytesPerLine = static_cast<uint16_t>(headerWord(header, 66));
    return planes * bytesPerLine;
}

std::optional<std::filesystem::path> regularFile(const char* fileName) {
    if (fileName == nullptr) return std::nullopt;
    try {
        std::optional<std::filesystem::path> path = resolveDosName(fileName);
        if (!path) return std::nullopt;
        // A directory, a device or a pipe is not a file that DOS could open;
        // reading a pipe could also wait for ever.
        std::error_code error;
        if (!std::filesystem::is_regular_file(*path, error)) return std::nullopt;
        return path;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The game draws nothing for a picture it cannot open, as it always did; the
// port says which one, so that a wrong data directory is not a silent black
// screen. Standard output stays the game's.
PcxStatus cannotOpen(const char* fileName) {
    std::fprintf(stderr, "vork: cannot open the picture %s (the data directory is %s)\n",
                 fileName ? fileName : "(none)", utf8Name(dosDirectories().current).c_str());
    return kPcxCannotOpen;
}

}  // namespace

PcxStatus showPcxFile(const char* fileName, int16_t keepPalette) {
    const std::optional<std::filesystem::path> path = regularFile(fileName);
    if (!path) return cannotOpen(fileName);
    OpenFile open;
    open.file = openFile(*path, "rb");
    if (open.file == nullptr) return cannotOpen(fileName);
    // Large reads from the system: a long file costs few calls.
    std::setvbuf(open.file, nullptr, _IOFBF, kSystemReadSize);

    uint8_t header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, open.file) != kHeaderSize) return kPcxBadHeader;
    if (header[0] != kManufacturer) return kPcxBadHeader;

    const int columns = columnsOf(header);
    const int rows = rowsOf(header);
    const long lineLength = lineLengthOf(header);

    // The colours change before the first pixel is drawn.
    if (keepPalette == 0 && header[1] >= kPaletteVersion) {
        loadPalette(open.file);
        if (std::fseek(open.file, kHeaderSize, SEEK_SET) != 0) return kPcxDrawn;
    }

    const int16_t active = display.state.activePage;
    if (active < 0 || active >= kPageCount) return kPcxDrawn;
    uint8_t* page = display.page[active];

    BlockReader reader(open.file);
    RunDecoder decoder(reader);
    uint8_t line[kLineBufferSize];
    for (int row = 0; row < rows; ++row) {
        const long decoded = decoder.decodeLine(line, lineLength);
        // A line shorter than the image is wide draws only what it holds.
        const long drawable = std::min<long>({decoded, columns, kLineBufferSize});
        drawLine(page, line, row, static_cast<int>(drawable));
        if (decoded < lineLength) break;  // the data ended: the rest stays as it was
    }
    return kPcxDrawn;
}

PcxReach pcxReach(const uint8_t* header, size_t count) {
    PcxReach reach;
    reach.front = kHeaderSize;
    if (count < static_cast<size_t>(kHeaderSize) || header[0] != kManufacturer) return reach;
    reach.trailer = header[1] >= kPaletteVersion;
    const int rows = rowsOf(header);
    if (rows > 0)
        reach.front += static_cast<uint64_t>(rows) * static_cast<uint64_t>(lineLengthOf(header));
    return reach;
}

}  // namespace vork
