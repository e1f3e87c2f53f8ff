#include "host/headless/script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/headless/virtual_clock.h"
#include "host/key_names.h"

namespace vork {

namespace {

// A tick as written: whole part and the fraction's digits without trailing
// zeros, so that two times compare exactly, however close they are.
struct WrittenTick {
    uint64_t whole = 0;
    std::string fraction;

    bool operator<(const WrittenTick& o) const {
        if (whole != o.whole) return whole < o.whole;
        return fraction < o.fraction;  // digit strings without trailing zeros
    }
};

constexpr size_t kMaxFractionDigits = 18;

std::string quoted(std::string_view word) {
    std::string q;
    q.reserve(word.size() + 2);
    q += '\'';
    q += word;
    q += '\'';
    return q;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool parseWrittenTick(std::string_view text, WrittenTick& tick, std::string& error) {
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    bool ok = !whole.empty() && (dot == std::string_view::npos || !fraction.empty());
    for (char c : whole) ok = ok && isDigit(c);
    for (char c : fraction) ok = ok && isDigit(c);
    if (!ok) {
        error = quoted(text) + " is not a tick (a whole or decimal number)";
        return false;
    }
    uint64_t value = 0;
    for (char c : whole) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > UINT32_MAX) {
            error = "tick '" + std::string(text) + "' is out of range";
            return false;
        }
    }
    if (fraction.size() > kMaxFractionDigits) {
        error = "tick '" + std::string(text) + "' has too many decimal places";
        return false;
    }
    tick.whole = value;
    tick.fraction.assign(fraction.begin(), fraction.end());
    while (!tick.fraction.empty() && tick.fraction.back() == '0') tick.fraction.pop_back();
    return true;
}

uint64_t clockUnits(const WrittenTick& tick) {
    uint64_t numerator = 0;
    uint64_t denominator = 1;
    for (char c : tick.fraction) {
        numerator = numerator * 10 + static_cast<uint64_t>(c - '0');
        denominator *= 10;
    }
    // Rounded up: the first whole unit at or after the written time.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(numerator) * kClockUnitsPerTick;
    const uint64_t part = static_cast<uint64_t>((scaled + denominator - 1) / denominator);
    return tick.whole * kClockUnitsPerTick + part;
}

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool parseAxis(std::string_view text, int16_t& axis) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 6) return false;
    long value = 0;
    for (char c : text) {
        if (!isDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return false;
    axis = static_cast<int16_t>(value);
    return true;
}

// Parses the words after the tick into `line`; on failure says why.
bool parseAction(const std::vector<std::string_view>& words, ScriptLine& line, std::string& error) {
    if (words.size() < 2) {
        error = "an action must follow the tick";
        return false;
    }
    const std::string_view action = words[1];
    auto expectWords = [&](size_t count, const char* usage) {
        if (words.size() == count) return true;
        error = words.size() < count ? std::string("expected ") + usage
                                     : "unexpected " + quoted(words[count]) + " after " + usage;
        return false;
    };

    if (action == "down" || action == "up") {
        if (!expectWords(3, action == "down" ? "'down KEY'" : "'up KEY'")) return false;
        const std::optional<ScanKey> key = keyByName(words[2]);
        if (!key) {
            error = "unknown key name " + quoted(words[2]);
            return false;
        }
        line.action = ScriptAction::KeyBytes;
        line.bytes = keyBytes(*key, action == "down");
        return true;
    }
    if (action == "snap") {
        if (!expectWords(3, "'snap NAME'")) return false;
        const std::string_view name = words[2];
        if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
            error = "snap name " + quoted(name) + " must be a plain file name";
            return false;
        }
        line.action = ScriptAction::Snap;
        line.name = std::string(name);
        return true;
    }
    if (action == "quit") {
        if (!expectWords(2, "'quit'")) return false;
        line.action = ScriptAction::Quit;
        return true;
    }
    if (action != "joy") {
        error = "unknown action " + quoted(action);
        return false;
    }

    if (words.size() < 3) {
        error = "expected 'joy attach', 'joy detach', 'joy axes X Y' or 'joy buttons B'";
        return false;
    }
    const std::string_view what = words[2];
    if (what == "attach" || what == "detach") {
        if (!expectWords(3, what == "attach" ? "'joy attach'" : "'joy detach'")) return false;
        line.action = what == "attach" ? ScriptAction::JoyAttach : ScriptAction::JoyDetach;
        return true;
    }
    if (what == "axes") {
        if (!expectWords(5, "'joy axes X Y'")) return false;
        for (size_t i = 0; i < 2; ++i) {
            int16_t& axis = i == 0 ? line.axisX : line.axisY;
            if (!parseAxis(words[3 + i], axis)) {
                error = "axis value " + quoted(words[3 + i]) +
                        " is not a whole number from -32768 to 32767";
                return false;
            }
        }
        line.action = ScriptAction::JoyAxes;
        return true;
    }
    if (what == "buttons") {
        if (!expectWords(4, "'joy buttons B'")) return false;
        const std::string_view b = words[3];
        if (b.size() != 1 || b[0] < '0' || b[0] > '3') {
            error = "buttons value " + quoted(b) + " is not 0, 1, 2 or 3";
            return false;
        }
        line.action = ScriptAction::JoyButtons;
        line.buttons = static_cast<uint8_t>(b[0] - '0');
        return true;
    }
    error = "unknown joy action " + quoted(what);
    return false;
}

}  // namespace

bool parseTickTime(std::string_view text, uint64_t& units, std::string& error) {
    WrittenTick tick;
    if (!parseWrittenTick(text, tick, error)) return false;
    units = clockUnits(tick);
    return true;
}

bool parseScript(std::string_view text, const std::string& fileName, std::vector<ScriptLine>& lines,
                 std::string& error) {
    lines.clear();
    WrittenTick previous;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        const size_t hash = raw.find('#');
        if (hash != std::string_view::npos) raw = raw.substr(0, hash);
        const std::vector<std::string_view> words = splitWords(raw);
        if (words.empty()) continue;

        auto fail = [&](const std::string& what) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
            lines.clear();
            return false;
        };
        std::string what;
        WrittenTick tick;
        if (!parseWrittenTick(words[0], tick, what)) return fail(what);
        if (tick < previous)
            return fail("time " + std::string(words[0]) + " comes before the line above");
        ScriptLine line;
        line.lineNumber = lineNumber;
        line.time = clockUnits(tick);
        if (!parseAction(words, line, what)) return fail(what);
        lines.push_back(std::move(line));
        previous = tick;
    }
    return true;
}

bool readScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        error = path + ": cannot read the script: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    const bool failed = std::ferror(f) != 0;
    const int readErrno = errno;
    std::fclose(f);
    if (failed) {
        error = path + ": cannot read the script: " + std::strerror(readErrno);
        return false;
    }
    return parseScript(text, path, lines, error);
}

}  // namespace vork
