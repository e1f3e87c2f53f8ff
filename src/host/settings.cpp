/*
 * Turns the parsed lines of a settings file into a Settings, and a Settings back into text. A
 * table holds a reader and a writer for each setting that is no key binding; the controls come
 * from kControls and go through the key binding functions. settingsFromText starts from the
 * defaults and applies the lines in several passes, collecting a message for what it refuses.
 * settingsFileText goes the other way by settingValues, and counts on its order, table first and
 * controls after, to pair values with comments.
 */
#include "host/settings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

namespace vork {

namespace {

// Reads the whole of `s` as one decimal number or gives nothing: from_chars must stop exactly at
// the end, so "12px", an empty string and a leading space are refused. A number that does not fit
// T is refused too: "300" gives nothing as uint8_t, nor does "-1" for an unsigned T.
template <typename T>
std::optional<T> number(std::string_view s) {
    T value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// "A x B" or "A,B": two numbers around a separator.
template <typename T>
std::optional<std::pair<T, T>> numberPair(std::string_view s, char separator) {
    // Splits at the first separator only, so "640x480x2" leaves "480x2" as the second number,
    // which is refused. Spaces around either number are dropped: "640 x 480" reads as 640 and 480.
    const auto at = s.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    auto trim = [](std::string_view v) {
        const auto first = v.find_first_not_of(' ');
        if (first == std::string_view::npos) return std::string_view{};
        return v.substr(first, v.find_last_not_of(' ') - first + 1);
    };
    const auto a = number<T>(trim(s.substr(0, at)));
    const auto b = number<T>(trim(s.substr(at + 1)));
    if (!a || !b) return std::nullopt;
    return std::pair<T, T>{*a, *b};
}

// Sets `button` only when the name is known; a bad name leaves it as it was, and the text returned
// completes the problem line.
std::optional<std::string> readButton(PadButton& button, std::string_view name) {
    const auto named = padButtonByName(name);
    if (!named) return "names no controller button";
    button = *named;
    return std::nullopt;
}

// One setting that is not a key binding: its name, what the comment line says,
// how a value is read (nothing when it is good, else why not) and written.
struct Entry {
    std::string_view name;
    std::string_view comment;  // more lines than one: each after the first starts "# "
    std::function<std::optional<std::string>(Settings&, std::string_view)> read;
    std::function<std::string(const Settings&)> write;
};

// Built once, on the first call, and unchanged after it, so the pointers entryNamed gives out stay
// good. The order here is the order of these settings in the written file.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> kEntries = {
        {"fullscreen", "yes or no: what Alt+Enter last chose",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             if (v == "yes")
                 s.fullscreen = true;
             else if (v == "no")
                 s.fullscreen = false;
             else
                 return "is yes or no";
             return std::nullopt;
         },
         [](const Settings& s) { return std::string(s.fullscreen ? "yes" : "no"); }},
        {"window_size",
         "WIDTHxHEIGHT of the window's inside, or fit: the --scale window, made to fit",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             if (v == "fit") {
                 // Back to none, so that a later "fit" undoes a size from an earlier line.
                 s.windowSize.reset();
                 return std::nullopt;
             }
             // Each number has to fit 16 bits, so 70000x480 already fails here, before the least
             // size is compared.
             const auto size = numberPair<uint16_t>(v, 'x');
             if (!size || size->first < 320 || size->second < 240)
                 return "is fit or WIDTHxHEIGHT, at least 320x240";
             s.windowSize = WindowSize{size->first, size->second};
             return std::nullopt;
         },
         [](const Settings& s) {
             if (!s.windowSize) return std::string("fit");
             return std::to_string(s.windowSize->width) + "x" +
                    std::to_string(s.windowSize->height);
         }},
        {"window_position", "X,Y of the window's corner, or any: where the system puts it",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             if (v == "any") {
                 s.windowPosition.reset();
                 return std::nullopt;
             }
             // Signed, unlike the size: "-1280,0" is a corner left of the origin.
             const auto at = numberPair<int32_t>(v, ',');
             if (!at) return "is any or X,Y";
             s.windowPosition = WindowPosition{at->first, at->second};
             return std::nullopt;
         },
         [](const Settings& s) {
             if (!s.windowPosition) return std::string("any");
             return std::to_string(s.windowPosition->x) + "," + std::to_string(s.windowPosition->y);
         }},
        {"display", "the display the window opens on, from 0",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             const auto d = number<uint8_t>(v);
             if (!d) return "is a display's number, from 0";
             s.display = *d;
             return std::nullopt;
         },
         [](const Settings& s) { return std::to_string(s.display); }},
        {"screenshot", "the key that saves the picture as a PNG; the game never sees it",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             const auto key = bindableKeyByName(v);
             if (!key) return "names no key";
             s.screenshotKey = *key;
             return std::nullopt;
         },
         [](const Settings& s) { return bindableKeyName(s.screenshotKey); }},
        {"aim_button",
         "the controller button that shows the aim mark and chooses in the menu:\n"
         "# A, B, X, Y, LB, RB, LT, RT (the triggers), Back, Start, LS, RS (the sticks\n"
         "# pressed in) or Guide; on a plain joystick, its buttons 1 to 13 in that order",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             return readButton(s.controller.aimButton, v);
         },
         [](const Settings& s) { return std::string(padButtonName(s.controller.aimButton)); }},
        {"fire_button", "the controller button that fires, named as for aim_button",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             return readButton(s.controller.fireButton, v);
         },
         [](const Settings& s) { return std::string(padButtonName(s.controller.fireButton)); }},
        {"stick_dead_zone",
         "0 to 90: how near its centre, in percent of the way to either end, the\n"
         "# stick reads as centred; 0: the stick as it is",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             // Two limits apply: 300 does not fit uint8_t and is refused by number(), while 95
             // fits but is above kMostDeadZonePercent.
             const auto percent = number<uint8_t>(v);
             if (!percent || *percent > kMostDeadZonePercent)
                 return "is a percentage, 0 to " + std::to_string(kMostDeadZonePercent);
             s.controller.deadZonePercent = *percent;
             return std::nullopt;
         },
         [](const Settings& s) { return std::to_string(s.controller.deadZonePercent); }},
        {"touch_side",
         "right or left: the player's hand; left puts the page's touch d-pad on the right",
         [](Settings& s, std::string_view v) -> std::optional<std::string> {
             if (v == "right")
                 s.touchSide = TouchSide::Right;
             else if (v == "left")
                 s.touchSide = TouchSide::Left;
             else
                 return "is right or left";
             return std::nullopt;
         },
         [](const Settings& s) {
             return std::string(s.touchSide == TouchSide::Left ? "left" : "right");
         }},
    };
    return kEntries;
}

const Entry* entryNamed(std::string_view name) {
    for (const Entry& e : entries())
        if (e.name == name) return &e;
    return nullptr;
}

// The index found also picks the control's keys in bindings.keys, so the two must keep the same
// order.
std::optional<size_t> controlNamed(std::string_view name) {
    for (size_t c = 0; c < kControls.size(); ++c)
        if (kControls[c].name == name) return c;
    return std::nullopt;
}

std::string lineSays(const SettingsLine& line) {
    return "line " + std::to_string(line.lineNumber) + ": " + line.name;
}

}  // namespace

Settings defaultSettings() {
    Settings s;
    // Used without a check, so kDefaultScreenshotKey has to be a name bindableKeyByName knows.
    s.screenshotKey = *bindableKeyByName(kDefaultScreenshotKey);
    s.bindings = defaultBindings();
    return s;
}

// Problems are added in the order of the passes, not of the line numbers: first the text's own,
// then those of screenshot lines, then the rest. When a setting of the table is given twice, both
// lines are read in turn and the last good value holds.
Settings settingsFromText(const SettingsText& text, std::vector<std::string>& problems) {
    Settings s = defaultSettings();
    problems.insert(problems.end(), text.problems.begin(), text.problems.end());
    // The screenshot key first, since no control may have it; then the
    // controls the file names lose their default keys before any is bound,
    // so that keys can move from one control to another in any order.
    for (const SettingsLine& line : text.lines) {
        if (line.name != "screenshot") continue;
        if (const auto why = entryNamed("screenshot")->read(s, line.value))
            problems.push_back(lineSays(line) + " " + *why);
    }
    // Only a control with a line of its own loses its defaults; the others keep theirs.
    for (const SettingsLine& line : text.lines)
        if (const auto c = controlNamed(line.name)) s.bindings.keys[*c].clear();
    // A control the file does not name may still hold, by default, the key now chosen for the
    // screenshot, so that key is taken from every control. Without this, one key would stand for
    // both.
    for (size_t c = 0; c < kControls.size(); ++c) {
        auto& keys = s.bindings.keys[c];
        keys.erase(std::remove(keys.begin(), keys.end(), s.screenshotKey), keys.end());
    }
    for (const SettingsLine& line : text.lines) {
        if (line.name == "screenshot") continue;
        if (const auto c = controlNamed(line.name)) {
            std::vector<std::string> said;
            bindControl(s.bindings, *c, line.value, s.screenshotKey, said);
            for (const std::string& p : said)
                problems.push_back("line " + std::to_string(line.lineNumber) + ": " + p);
            continue;
        }
        const Entry* entry = entryNamed(line.name);
        if (!entry) {
            problems.push_back(lineSays(line) + " is no setting of vork's");
            continue;
        }
        if (const auto why = entry->read(s, line.value))
            problems.push_back(lineSays(line) + " " + *why);
    }
    // One button for both would press neither (the game takes both at once
    // for no button): the pair is refused as a whole, on the later line.
    if (s.controller.aimButton == s.controller.fireButton) {
        // The check waits until all lines are read, so "aim_button = B" followed by "fire_button =
        // A" can swap the two. Since the defaults differ, equal buttons mean that at least one of
        // the two names is in the file, so `later` is set before it is used.
        const SettingsLine* later = nullptr;
        for (const SettingsLine& line : text.lines)
            if (line.name == "aim_button" || line.name == "fire_button") later = &line;
        const ControllerSettings defaults;
        problems.push_back(
            lineSays(*later) + ": " + std::string(padButtonName(s.controller.aimButton)) +
            " cannot both aim and fire; " + std::string(padButtonName(defaults.aimButton)) +
            " aims and " + std::string(padButtonName(defaults.fireButton)) + " fires");
        // Example: a lone "fire_button = A" meets the default aim button A, and the pair goes back
        // to A and B.
        s.controller.aimButton = defaults.aimButton;
        s.controller.fireButton = defaults.fireButton;
    }
    return s;
}

std::vector<std::pair<std::string, std::string>> settingValues(const Settings& settings) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const Entry& e : entries()) values.emplace_back(e.name, e.write(settings));
    for (size_t c = 0; c < kControls.size(); ++c)
        values.emplace_back(kControls[c].name, bindingValue(settings.bindings, c));
    return values;
}

std::string settingsFileText(const Settings& settings) {
    std::string text =
        "# vork's settings: \"name = value\" lines; a line starting with # is a comment.\n"
        "# A key binding lists keys by the names the headless scripts use, comma\n"
        "# separated; a control given no keys is left without any.\n";
    const auto values = settingValues(settings);
    for (size_t i = 0; i < values.size(); ++i) {
        // The table's settings come first in `values`: with nine entries, values[8] is touch_side
        // and values[9] takes its comment from kControls[0]. A change to the order in
        // settingValues has to be made here too.
        const std::string_view comment =
            i < entries().size() ? entries()[i].comment : kControls[i - entries().size()].comment;
        text += "\n# " + std::string(comment) + "\n" + values[i].first + " = " + values[i].second +
                "\n";
    }
    return text;
}

}  // namespace vork
