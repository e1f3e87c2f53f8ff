/*
 * Reads settings text into names and values, puts changed values back into such a text, and swaps
 * a finished text in for the file on disk. Reading and updating walk the text with the same
 * forEachLine and trim lines alike, so a setting that was read is found again when it is updated.
 * defaultSettingsPath works from environment variables alone and does not touch the disk.
 */
#include "host/settings_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "host/file_paths.h"

namespace vork {

namespace {

// '\r' counts as white space, so a file with Windows line ends reads the same.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool isName(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (!isNameChar(c)) return false;
    return true;
}

// Calls `line` with each line of `text` (without its line end) and its number.
template <typename F>
void forEachLine(std::string_view text, F line) {
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        ++number;
        line(text.substr(0, end), number);
        // The last line may lack its '\n', and a text that ends in one yields no empty line after
        // it: "a\nb\n" gives two lines, as "a\nb" does.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

SettingsText readSettingsText(std::string_view text) {
    SettingsText result;
    forEachLine(text, [&](std::string_view raw, int number) {
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') return;
        const auto equals = line.find('=');
        const std::string_view name =
            equals == std::string_view::npos ? line : trimmed(line.substr(0, equals));
        if (equals == std::string_view::npos || !isName(name)) {
            result.problems.push_back("line " + std::to_string(number) +
                                      " is not \"name = value\"");
            return;
        }
        // Split at the first '=' only: "a = b = c" has the value "b = c". An empty value is kept,
        // and a '#' after the value is part of it.
        result.lines.push_back(
            {std::string(name), std::string(trimmed(line.substr(equals + 1))), number});
    });
    return result;
}

std::string updatedSettingsText(std::string_view text,
                                const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    std::vector<bool> written(values.size(), false);
    forEachLine(text, [&](std::string_view raw, int) {
        const std::string_view line = trimmed(raw);
        const auto equals = line.find('=');
        if (!line.empty() && line.front() != '#' && equals != std::string_view::npos) {
            const std::string_view name = trimmed(line.substr(0, equals));
            for (size_t i = 0; i < values.size(); ++i) {
                if (values[i].first != name) continue;
                // The walk goes on after a match, so a name the text gives twice has both lines
                // replaced.
                out += values[i].first + " = " + values[i].second + "\n";
                written[i] = true;
                return;
            }
        }
        // The raw line, not the trimmed one, so that indents and a '\r' survive. A last line
        // without a line end gains one, so what is appended below starts on a line of its own.
        out.append(raw);
        out += '\n';
    });
    for (size_t i = 0; i < values.size(); ++i)
        if (!written[i]) out += values[i].first + " = " + values[i].second + "\n";
    return out;
}

std::optional<std::string> replaceFile(const std::filesystem::path& path, std::string_view text) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) return "cannot make " + path.parent_path().string() + ": " + error.message();
    std::filesystem::path fresh = path;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + fresh.string() + ": " + std::strerror(errno);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushed before the check, since a write may fail only when the buffer goes out.
        out.flush();
        if (!out) {
            // Taken before the close and the remove, which may change errno.
            const std::string reason = std::strerror(errno);
            out.close();
            std::filesystem::remove(fresh, error);
            return "cannot write " + fresh.string() + ": " + reason;
        }
    }
    // The stream was closed at the end of its block, before the file is renamed.
    std::filesystem::rename(fresh, path, error);
    if (error) {
        // A separate code, so that the rename's own error is still there for the message.
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        return "cannot replace " + path.string() + ": " + error.message();
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> defaultSettingsPath(const EnvironmentReader& environment,
                                                         bool windows) {
    const auto nonEmpty = [&](const char* name) -> std::optional<std::string> {
        std::optional<std::string> value = environment(name);
        // A variable set to nothing counts as unset, which also means front() below has a
        // character to look at.
        if (value && value->empty()) return std::nullopt;
        return value;
    };
    if (windows) {
        if (const auto appData = nonEmpty("APPDATA"))
            return pathFromUtf8(*appData) / "vork" / "vork.ini";
        return std::nullopt;
    }
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules
    // say; absolute is their (POSIX) sense of it, whatever the host's paths.
    if (const auto config = nonEmpty("XDG_CONFIG_HOME"); config && config->front() == '/')
        return pathFromUtf8(*config) / "vork" / "vork.ini";
    if (const auto home = nonEmpty("HOME"))
        return pathFromUtf8(*home) / ".config" / "vork" / "vork.ini";
    return std::nullopt;
}

}  // namespace vork
