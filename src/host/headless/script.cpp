/*
 * Turns the text of a headless script into time-ordered ScriptLines for the host to step through,
 * or into a one-line error. Text reaches ScriptParser::add one line at a time, from memory through
 * parseScript or in chunks from disk through readScript. There it is split into words, the first
 * read as a tick and the rest as an action. The stored lines share one string for their snap
 * names, and a malformed line empties the whole script.
 */
#include "host/headless/script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "host/file_paths.h"
#include "host/headless/virtual_clock.h"
#include "host/key_names.h"
#include "host/quit_signals.h"

namespace vork {

namespace {

// A tick as written: whole part and the fraction's digits without trailing
// zeros, so that two times compare exactly, however close they are.
struct WrittenTick {
    uint64_t whole = 0;
    std::string fraction;

    bool operator<(const WrittenTick& o) const {
        if (whole != o.whole) return whole < o.whole;
        // Text order is number order here: "05" < "5" < "51", as 0.05 < 0.5 < 0.51. With trailing
        // zeros kept, "5" and "50" would count as different times.
        return fraction < o.fraction;  // digit strings without trailing zeros
    }
};

// Eighteen digits keep the numerator and denominator in clockUnits, at most 10^18, within 64 bits.
constexpr size_t kMaxFractionDigits = 18;

std::string quoted(std::string_view word) {
    std::string q(1, '\'');
    q += printable(word);
    q += '\'';
    return q;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Splits at the first dot, so a second one lands in the fraction and is refused as a non-digit. A
// dot needs digits on both sides: "0.5" passes, "5." and ".5" do not. `tick` is set only on
// success; "12.50" gives whole 12 and fraction "5".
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
        // Tested after each digit, so value never exceeds UINT32_MAX * 10 + 9 and cannot wrap,
        // however many digits follow.
        if (value > UINT32_MAX) {
            error = "tick " + quoted(text) + " is out of range";
            return false;
        }
    }
    if (fraction.size() > kMaxFractionDigits) {
        error = "tick " + quoted(text) + " has too many decimal places";
        return false;
    }
    tick.whole = value;
    tick.fraction.assign(fraction.begin(), fraction.end());
    while (!tick.fraction.empty() && tick.fraction.back() == '0') tick.fraction.pop_back();
    return true;
}

// Takes the fraction as numerator / 10^digits, "25" as 25 / 100, and scales it in integers, so no
// floating-point error creeps in.
uint64_t clockUnits(const WrittenTick& tick) {
    uint64_t numerator = 0;
    uint64_t denominator = 1;
    for (char c : tick.fraction) {
        numerator = numerator * 10 + static_cast<uint64_t>(c - '0');
        denominator *= 10;
    }
    // Rounded up: the first whole unit at or after the written time.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(numerator) * kClockUnitsPerTick;
    // Adding denominator - 1 before dividing rounds up. If a tick had 3 units, ".5" would give (15
    // + 9) / 10 = 2, the first whole unit after 1.5. The product needs the 128 bits; the quotient
    // is at most one tick.
    const uint64_t part = static_cast<uint64_t>((scaled + denominator - 1) / denominator);
    return tick.whole * kClockUnitsPerTick + part;
}

// The views returned point into `line`, so its bytes must outlive them. A carriage return counts
// as blank, which lets files with CRLF line ends parse like others.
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
    // At most six digits keep the sum under a million, which fits a long before the range test. A
    // lone sign leaves the text empty and is refused.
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
bool parseAction(const std::vector<std::string_view>& words, ScriptLine& line, Script& script,
                 std::string& error) {
    if (words.size() < 2) {
        error = "an action must follow the tick";
        return false;
    }
    const std::string_view action = words[1];
    // Too few words quote the usage, too many name the first extra one: "quit now" gives
    // "unexpected 'now' after 'quit'".
    auto expectWords = [&](size_t count, const char* usage) {
        if (words.size() == count) return true;
        error = words.size() < count ? std::string("expected ") + usage
                                     : "unexpected " + quoted(words[count]) + " after " + usage;
        return false;
    };

    if (action == "down" || action == "up") {
        if (!expectWords(3, action == "down" ? "'down KEY'" : "'up KEY'")) return false;
        const std::optional<ScanKey> named = keyByName(words[2]);
        if (!named) {
            error = "unknown key name " + quoted(words[2]);
            return false;
        }
        line.action = ScriptAction::KeyBytes;
        // A raw byte is the game's already; a key goes through the bindings.
        const bool raw = words[2].substr(0, 4) == "raw:";
        const std::optional<ScanKey> key =
            script.keyForGame && !raw ? script.keyForGame(*named) : named;
        if (!key) return true;  // a key the player took away: nothing reaches the game
        const std::vector<uint8_t> bytes = keyBytes(*key, action == "down");
        line.byteCount = static_cast<uint8_t>(std::min(bytes.size(), line.bytes.size()));
        std::copy_n(bytes.begin(), line.byteCount, line.bytes.begin());
        return true;
    }
    if (action == "snap") {
        if (!expectWords(3, "'snap NAME'")) return false;
        const std::string_view name = words[2];
        // The length 3 is spelled out because the set holds a zero byte, where a C string would
        // end. The host joins the name to the snap directory, and a separator would point into
        // another one.
        if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
            error = "snap name " + quoted(name) + " must be a plain file name";
            return false;
        }
        line.action = ScriptAction::Snap;
        // An offset, not a pointer: later names may make the string move its storage.
        line.nameStart = script.names.size();
        line.nameLength = static_cast<uint16_t>(name.size());  // within one line's bytes
        script.names += name;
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

// Keeps printable ASCII and writes other bytes as \x and two hex digits, a tab as \x09, so a
// message stays on one line. A backslash passes unchanged, so the result cannot be reliably turned
// back.
std::string printable(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

namespace {

// Empties a script without making anything new: it may be called when memory
// has run out.
void clearScript(Script& script) {
    // keyForGame stays as it is: it is set before reading, and parseAction needs it.
    script.lines.clear();
    script.names.clear();
    script.names.shrink_to_fit();
    script.linesAfterEnd = 0;
}

// Takes a script one line at a time, keeping only what the run can reach.
class ScriptParser {
public:
    // Keeps references to the file name and the script, so both must outlive the parser.
    ScriptParser(const std::string& fileName, Script& script, uint64_t endTime)
        : fileName_(fileName), script_(script), endTime_(endTime) {
        clearScript(script_);
    }

    uint32_t lineNumber() const { return lineNumber_; }

    // The next line, without its newline; false (and `error` set) if it is
    // malformed.
    bool add(std::string_view raw, std::string& error) {
        if (lineNumber_ == UINT32_MAX) return fail("the script has too many lines", error);
        ++lineNumber_;
        if (raw.size() > kMaxScriptLineBytes)
            return fail("the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes",
                        error);
        // A '#' starts a comment even inside a word, so a snap name cannot hold one. The length
        // test above counts the comment too.
        const size_t hash = raw.find('#');
        if (hash != std::string_view::npos) raw = raw.substr(0, hash);
        const std::vector<std::string_view> words = splitWords(raw);
        if (words.empty()) return true;

        std::string what;
        WrittenTick tick;
        if (!parseWrittenTick(words[0], tick, what)) return fail(what, error);
        // Compares ticks as written, not in clock units: rounding can put two different times on
        // one unit, and a step back between them would go unnoticed. Equal times are allowed.
        if (tick < previous_)
            return fail("time " + printable(words[0]) + " comes before the line above", error);
        ScriptLine line;
        line.lineNumber = lineNumber_;
        line.time = clockUnits(tick);
        // parseAction appends a snap's name at once; this is the length to go back to if the line
        // is dropped below.
        const size_t namesBefore = script_.names.size();
        if (!parseAction(words, line, script_, what)) return fail(what, error);
        previous_ = tick;
        // Lines past the end are checked in full but only counted, so a long tail takes up no room
        // in the script. One exactly at endTime_ is kept, as the host carries out due lines before
        // it tests for the end. Lines after a quit are dropped even at the same tick.
        if (afterQuit_ || line.time > endTime_) {
            script_.names.resize(namesBefore);
            ++script_.linesAfterEnd;
            return true;
        }
        if (line.action == ScriptAction::Quit) afterQuit_ = true;
        script_.lines.push_back(line);
        return true;
    }

    bool fail(const std::string& what, std::string& error) {
        error = fileName_ + ":" + std::to_string(lineNumber_) + ": " + what;
        clearScript(script_);
        return false;
    }

private:
    const std::string& fileName_;
    Script& script_;
    uint64_t endTime_;
    uint32_t lineNumber_ = 0;
    WrittenTick previous_;
    bool afterQuit_ = false;
};

}  // namespace

bool parseScript(std::string_view text, const std::string& fileName, Script& script,
                 std::string& error, uint64_t endTime) {
    ScriptParser parser(fileName, script, endTime);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!parser.add(text.substr(start, end - start), error)) return false;
        start = end + 1;
    }
    return true;
}

// Hands each complete line to the parser and carries an unfinished one over in `line` to the next
// chunk. When a quit signal cuts in, it returns true with an empty script, since that is no fault
// of the script.
bool readScript(const std::string& path, Script& script, std::string& error, uint64_t endTime) {
    clearScript(script);
    std::FILE* f = openFile(pathFromUtf8(path), "rb");
    if (f == nullptr) {
        if (errno == EINTR && QuitSignals::raised()) return true;
        error = path + ": cannot read the script: " + std::strerror(errno);
        return false;
    }
    ScriptParser parser(path, script, endTime);
    // The line being read; never more than one byte over the limit, so an
    // endless line (/dev/zero) costs no memory before it is refused.
    std::string line;
    char buffer[1 << 16];
    bool ok = true;
    try {
        for (;;) {
            const size_t got = std::fread(buffer, 1, sizeof buffer, f);
            if (QuitSignals::raised()) {  // stop at once; the run quits at its first wait
                clearScript(script);
                break;
            }
            for (size_t i = 0; i < got && ok;) {
                const char* newline =
                    static_cast<const char*>(std::memchr(buffer + i, '\n', got - i));
                const size_t end = newline != nullptr ? static_cast<size_t>(newline - buffer) : got;
                // Room up to one byte past the limit; the min keeps the unsigned subtraction from
                // wrapping. That extra byte is how the parser sees that the line is too long.
                const size_t room =
                    kMaxScriptLineBytes + 1 - std::min(line.size(), kMaxScriptLineBytes + 1);
                line.append(buffer + i, std::min(end - i, room));
                if (newline == nullptr) {
                    // With no newline in the rest of the chunk, the line waits for the next read.
                    // Once over the limit it goes to the parser at once, which refuses it with the
                    // usual message.
                    if (line.size() > kMaxScriptLineBytes) ok = parser.add(line, error);
                    break;
                }
                ok = parser.add(line, error);
                line.clear();
                i = end + 1;
            }
            if (!ok) break;
            // fread gives less than asked only at the end of the file or on an error, and ferror
            // tells which. At the end, a last line without a newline is still parsed.
            if (got < sizeof buffer) {
                if (std::ferror(f) != 0) {
                    if (errno == EINTR && QuitSignals::raised()) {
                        clearScript(script);
                        break;
                    }
                    error = path + ": cannot read the script: " + std::strerror(errno);
                    ok = false;
                } else if (!line.empty()) {
                    ok = parser.add(line, error);
                }
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        // The number is that of the last line the parser took up, which is roughly where memory
        // ran out.
        error =
            path + ":" + std::to_string(parser.lineNumber()) + ": the script is too long to hold";
        clearScript(script);
        ok = false;
    }
    std::fclose(f);
    return ok;
}

}  // namespace vork
