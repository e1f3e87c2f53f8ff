#include "host/web/page_settings.h"

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/settings_file.h"

namespace vork {

namespace {

// Where page.js puts the stored text, if there is one.
constexpr const char* kStoredPath = "/vork.ini";
// A text with a problem on every line (another program's) says the first few.
constexpr size_t kProblemsSaid = 10;

// 0: the browser keeps nothing for the page (no localStorage, or it refuses);
// 1: nothing kept yet; 2: the text is at kStoredPath.
EM_JS(int, webSettingsStore, (), { return Module.vorkSettingsStore | 0; });

EM_JS(void, webSettingsNote, (const char* note), {
    var line = UTF8ToString(note);
    console.warn(line);
    if (Module.onSettingsNote) Module.onSettingsNote(line);
});

// True when the browser took the text.
EM_JS(int, webStoreSettings, (const char* text),
      { return Module.vorkStoreSettings && Module.vorkStoreSettings(UTF8ToString(text)) ? 1 : 0; });

struct PageSettings {
    Settings settings = defaultSettings();
    std::string text;
    bool exists = false;
    bool mayWrite = false;
    bool saidLost = false;
};

PageSettings load() {
    PageSettings page;
    const int store = webSettingsStore();
    if (store == 0) {
        webSettingsNote(
            "The browser keeps no settings for this page: it plays with the defaults, and a "
            "change lasts until the page is left.");
        return page;
    }
    page.mayWrite = true;
    if (store == 1) return page;
    std::ifstream in(kStoredPath, std::ios::binary);
    page.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    page.exists = true;
    std::vector<std::string> problems;
    page.settings = settingsFromText(readSettingsText(page.text), problems);
    if (problems.empty()) return page;
    page.mayWrite = false;
    std::string note = "The page's settings (vork.ini in the browser's storage): ";
    for (size_t i = 0; i < problems.size() && i < kProblemsSaid; ++i) note += problems[i] + "; ";
    if (problems.size() > kProblemsSaid)
        note +=
            "and " + std::to_string(problems.size() - kProblemsSaid) + " more lines like those; ";
    note +=
        "left as they are: the page plays with the defaults for what it could not use and "
        "writes nothing there.";
    webSettingsNote(note.c_str());
    return page;
}

PageSettings& page() {
    static PageSettings kept = load();
    return kept;
}

// Writes the setting `name` into the kept text, the player's other lines as
// they are.
void keepSetting(const std::string& name, const Settings& changed) {
    PageSettings& p = page();
    p.settings = changed;
    if (!p.mayWrite) return;
    std::vector<std::pair<std::string, std::string>> values;
    for (auto& value : settingValues(changed))
        if (value.first == name) values.push_back(std::move(value));
    // A first text says what every setting is, so that a player can change it.
    const std::string before = p.exists ? p.text : settingsFileText(defaultSettings());
    const std::string after = updatedSettingsText(before, values);
    if (webStoreSettings(after.c_str()) == 0) {
        if (!p.saidLost)
            webSettingsNote(
                "The browser did not keep the page's settings: the change lasts "
                "until the page is left.");
        p.saidLost = true;
        return;
    }
    p.text = after;
    p.exists = true;
}

}  // namespace

const Settings& pageSettings() { return page().settings; }

}  // namespace vork

// For page.js: the touch controls' side, read from the kept settings (1: a
// left-handed player's, the d-pad on the right), and the player's choice of it.
extern "C" {

EMSCRIPTEN_KEEPALIVE int vork_touch_left_handed() {
    return vork::pageSettings().touchSide == vork::TouchSide::Left ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void vork_keep_touch_side(int leftHanded) {
    vork::Settings changed = vork::pageSettings();
    changed.touchSide = leftHanded != 0 ? vork::TouchSide::Left : vork::TouchSide::Right;
    if (changed.touchSide == vork::pageSettings().touchSide) return;
    vork::keepSetting("touch_side", changed);
}

}  // extern "C"
