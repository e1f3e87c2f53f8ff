// Replay files taken apart and put together byte by byte, for the tests: a
// file's header and blocks, and the sums put right after an edit, so that
// what a test looks at is the edit itself (a hostile file carries right
// sums), not the sum that would find a random one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/replay/leb128.h"
#include "host/replay/replay_format.h"
#include "host/replay/replay_reader.h"

namespace vork::test {

struct ReplayBlock {
    size_t start = 0;    // its length's first byte
    size_t records = 0;  // its first record
    size_t size = 0;     // of its records
};

// The blocks of a file whose records begin at `recordsStart`, as far as
// they are whole.
inline std::vector<ReplayBlock> replayBlocks(const std::string& file, size_t recordsStart) {
    std::vector<ReplayBlock> blocks;
    size_t pos = recordsStart;
    while (pos < file.size()) {
        ReplayBlock b;
        b.start = pos;
        uint32_t n = 0;
        if (!readLeb128(reinterpret_cast<const uint8_t*>(file.data()), file.size(), pos, n)) break;
        b.records = pos;
        b.size = n;
        if (file.size() - pos < static_cast<size_t>(n) + 4) break;
        pos += n + 4;
        blocks.push_back(b);
    }
    return blocks;
}

// Where the records of a well-formed file begin.
inline size_t recordsStartOf(const std::string& file) {
    ReplayReader reader;
    std::string error;
    if (!reader.open(std::vector<uint8_t>(file.begin(), file.end()), error)) return 0;
    return static_cast<size_t>(reader.recordsStart());
}

// Puts the header's sum and every block's right again, the blocks being
// where `blocks` says (taken before the edit, which kept every length).
inline void resum(std::string& file, size_t recordsStart, const std::vector<ReplayBlock>& blocks) {
    auto bytes = [&file](size_t at) { return reinterpret_cast<const uint8_t*>(file.data() + at); };
    uint32_t sum = crc32Of(bytes(0), recordsStart - 4);
    std::string four;
    appendUint32(four, sum);
    file.replace(recordsStart - 4, 4, four);
    for (const ReplayBlock& b : blocks) {
        sum = crc32Of(bytes(b.records), b.size, sum);
        four.clear();
        appendUint32(four, sum);
        file.replace(b.records + b.size, 4, four);
    }
}

// A header with its sum, and a block of records after what `file` holds
// (its last four bytes are the sum the block carries on from).
inline std::string headerWithSum(const ReplayHeader& header) {
    std::string out = encodeReplayHeader(header);
    appendUint32(out, crc32Of(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
    return out;
}

inline void appendBlock(std::string& file, const std::string& records) {
    const uint32_t before =
        readUint32(reinterpret_cast<const uint8_t*>(file.data() + file.size() - 4));
    appendLeb128(file, static_cast<uint32_t>(records.size()));
    file += records;
    appendUint32(file,
                 crc32Of(reinterpret_cast<const uint8_t*>(records.data()), records.size(), before));
}

// A file as its header (with its sum) and the records of its whole blocks,
// and put together again with every sum made right.
struct ReplayParts {
    ReplayHeader fields;
    std::string header;
    std::vector<std::string> blocks;
};

inline ReplayParts splitReplay(const std::string& file) {
    ReplayParts parts;
    ReplayReader reader;
    std::string error;
    if (!reader.open(std::vector<uint8_t>(file.begin(), file.end()), error)) return parts;
    parts.fields = reader.header();
    const auto start = static_cast<size_t>(reader.recordsStart());
    parts.header = file.substr(0, start);
    for (const ReplayBlock& b : replayBlocks(file, start))
        parts.blocks.push_back(file.substr(b.records, b.size));
    return parts;
}

inline std::string joinReplay(const std::string& header, const std::vector<std::string>& blocks) {
    std::string file = header.substr(0, header.size() - 4);
    appendUint32(file, crc32Of(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    for (const std::string& b : blocks) appendBlock(file, b);
    return file;
}

}  // namespace vork::test
