// The window's back end is a module of its own (vork-sdl.so). The program
// links none of the window's libraries and a run without a window never
// loads them; a window run takes the module from one place only, refuses
// one that does not fit with one line that names it, and shares the
// program's quit signals with it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_module_loader.h"
#include "host/host.h"
#include "host/quit_signals.h"
#include "support/child_process.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace vork::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The libraries a file names as NEEDED, as readelf lists them.
std::vector<std::string> neededLibraries(const std::string& file) {
    ChildOptions options;
    options.binary = VORK_READELF;
    options.args = {"-d", "-W", file};
    Child readelf(options);
    const RunResult r = readelf.finish(seconds(60));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> needed;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find("(NEEDED)");
        if (open == std::string::npos) continue;
        const size_t from = line.find('[', open);
        const size_t to = line.find(']', from);
        if (from != std::string::npos && to != std::string::npos)
            needed.push_back(line.substr(from + 1, to - from - 1));
    }
    return needed;
}

bool isWindowLibrary(const std::string& name) {
    return name.find("SDL") != std::string::npos || name == VORK_WINDOW_MODULE_FILE;
}

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& name : names) all += name + " ";
    return all;
}

TEST(WindowModule, TheProgramLinksNoWindowLibraryAndTheModuleDoes) {
    const std::vector<std::string> program = neededLibraries(VORK_BINARY);
    ASSERT_FALSE(program.empty());
    for (const std::string& name : program) EXPECT_FALSE(isWindowLibrary(name)) << name;
    // the module brings SDL in itself
    const std::vector<std::string> module = neededLibraries(VORK_WINDOW_MODULE);
    bool sdl = false;
    for (const std::string& name : module) sdl = sdl || isWindowLibrary(name);
    EXPECT_TRUE(sdl) << joined(module);
}

// Every library the loader brought in during a run (LD_DEBUG=files, written
// to files of `dir`), by file name: those the program needs and those loaded
// later alike.
std::vector<std::string> loadedLibraries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find("file=");
            if (at == std::string::npos) continue;
            const size_t end = line.find(" [", at);
            if (end == std::string::npos) continue;
            names.push_back(fs::path(line.substr(at + 5, end - at - 5)).filename().string());
        }
    }
    return names;
}

TEST(WindowModule, ARunWithoutAWindowNeverLoadsTheWindowsLibraries) {
    TempDir dir;
    writeTextFile(dir / "script.txt", "50 down Esc\n52 up Esc\n100 quit\n");
    const std::string script = (dir / "script.txt").string();
    const std::string replay = std::string(VORK_SOURCE_DIR) + "/tests/replays/menu-tour.vrp";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        bool window;
    };
    const Case cases[] = {
        {"a headless script",
         {"--headless", "--data", VORK_BUILD_DATA_DIR, "--script", script},
         0,
         false},
        {"a headless replay",
         {"--headless", "--data", VORK_BUILD_DATA_DIR, "--replay", replay},
         0,
         false},
        {"a headless recording",
         {"--headless", "--data", VORK_BUILD_DATA_DIR, "--script", script, "--record",
          (dir / "run.vrp").string()},
         0,
         false},
        {"--help", {"--help"}, 0, false},
        {"--version", {"--version"}, 0, false},
        {"--settings", {"--settings"}, 0, false},
        {"a bad option", {"--no-such-option"}, 2, false},
        // and what does want a window loads them, to find it has no display
        {"a window", {"--data", VORK_BUILD_DATA_DIR}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir logs;
        ChildOptions options;
        options.args = c.args;
        options.env = {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (logs / "ld").string(),
                       "SDL_VIDEODRIVER=nosuchdriver", "SDL_AUDIODRIVER=dummy"};
        Child child(options);
        const RunResult r = child.finish(seconds(120));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        const std::vector<std::string> loaded = loadedLibraries(logs.path());
        ASSERT_FALSE(loaded.empty()) << "the loader wrote nothing";
        bool window = false;
        for (const std::string& name : loaded) window = window || isWindowLibrary(name);
        EXPECT_EQ(window, c.window) << joined(loaded);
    }
}

// The program copied into a folder of its own: outside the build tree and
// the installed place, it looks for its module beside itself, and nowhere
// else.
struct CopiedProgram {
    TempDir dir;
    fs::path program = dir / "vork";
    fs::path module = dir / VORK_WINDOW_MODULE_FILE;
    CopiedProgram() {
        fs::copy_file(VORK_BINARY, program);
        fs::permissions(program, fs::perms::owner_all);
    }
};

TEST(WindowModule, AWindowWithoutAModuleThatFitsIsRefusedInOneLine) {
    struct Case {
        const char* name;
        const char* module;  // copied beside the program (null: none)
        bool text;           // some text there instead
        const char* said;    // what follows the module's path (null: the loader's failure)
        const char* reason;  // and the loader's reason
    };
    const Case cases[] = {
        {"none", nullptr, false, nullptr, "No such file or directory"},
        {"not a shared object", nullptr, true, nullptr, "invalid ELF header"},
        {"one the loader cannot bind", VORK_UNBOUND_MODULE, false, nullptr,
         "undefined symbol: vorkNoSuchFunction"},
        {"one with no entry point", VORK_NO_ENTRY_MODULE, false,
         " is not the window's back end (it has no vorkWindowModule)", ""},
        {"another build's", VORK_OTHER_BUILD_MODULE, false,
         " is the window's back end of another build (vork 0.9.0 0123456789abcdef; this "
         "program is vork " VORK_VERSION " ",
         "install the two together"},
    };
    // A module of another build where a search would find it: in the
    // current folder and on the library path. Neither is looked at.
    TempDir decoys;
    fs::copy_file(VORK_OTHER_BUILD_MODULE, decoys / VORK_WINDOW_MODULE_FILE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopiedProgram copy;
        if (c.module != nullptr) fs::copy_file(c.module, copy.module);
        if (c.text) {
            writeTextFile(copy.module,
                          "Not the window's back end, only a line of text long enough to be "
                          "read as the start of an object file.\n");
        }
        ChildOptions options;
        options.binary = copy.program.string();
        options.args = {"--data", VORK_BUILD_DATA_DIR};
        options.env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                       "LD_LIBRARY_PATH=" + decoys.path().string()};
        options.workingDir = decoys.path().string();
        Child child(options);
        const RunResult r = child.finish(seconds(120));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        // One line, naming the file beside the program and why.
        const std::string expected =
            c.said == nullptr
                ? "vork: cannot load the window's back end " + copy.module.string() + ": "
                : "vork: " + copy.module.string() + c.said;
        EXPECT_EQ(r.err.substr(0, expected.size()), expected) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

// Without its module the program still does everything but the window.
TEST(WindowModule, WithoutItsModuleTheProgramPlaysHeadlessAsBefore) {
    const std::string script = "50 snap splash\n125 snap menu\n130 down Esc\n132 up Esc\n";
    HeadlessRun reference;
    const RunResult expected = reference.run(script);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    CopiedProgram copy;
    writeTextFile(copy.dir / "script.txt", script);
    fs::create_directories(copy.dir / "snaps");
    const RunResult r =
        runProgram(copy.program.string(),
                   {"--headless", "--data", reference.dataDir().string(), "--snap-dir",
                    (copy.dir / "snaps").string(), "--script", (copy.dir / "script.txt").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected.out);
    EXPECT_EQ(r.err, expected.err);
    for (const char* name : {"splash.png", "menu.png"})
        EXPECT_EQ(readTextFile(copy.dir / "snaps" / name), readTextFile(reference.snapDir() / name))
            << name;
    const RunResult version = runProgram(copy.program.string(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("vork ") + VORK_VERSION + "\n");
}

// In the program's process, the module's host takes the quit signals the
// program caught, one raised before the host was made as well as one
// while it waits, and the module puts in no handlers of its own: there is
// one flag and one set of handlers, the program's.
TEST(WindowModule, TheModulesHostTakesTheProgramsQuitSignals) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // (the loader would look beside the test program: the build's module is
    // opened by its path)
    void* library = dlopen(VORK_WINDOW_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(library, kWindowModuleEntry));
    ASSERT_NE(entry, nullptr);
    const WindowModule* module = entry();
    const auto handlers = [] {
        std::vector<void (*)(int)> in;
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction action = {};
            sigaction(sig, nullptr, &action);
            in.push_back(action.sa_handler);
        }
        return in;
    };
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "raised before the host was made" : "raised with the window open");
        const QuitSignals program;  // as main's
        const std::vector<void (*)(int)> programs = handlers();
        if (early) std::raise(SIGTERM);
        std::unique_ptr<Host> host = module->makeHost(SdlOptions{}, programQuitSignals());
        EXPECT_EQ(handlers(), programs);
        ASSERT_TRUE(host->openVideo());
        if (!early) std::raise(SIGTERM);
        EXPECT_THROW(host->waitForTick(host->ticks() + 200), QuitRequest);  // 11 seconds
        host.reset();
        EXPECT_EQ(handlers(), programs);
    }
}

// The installed program takes the installed module, whatever way leads to
// it; any other program file the module beside it.
TEST(WindowModule, TheInstalledProgramTakesTheInstalledModuleAnyOtherTheOneBesideIt) {
    TempDir tree;
    fs::create_directories(tree / "usr/games");
    fs::create_directories(tree / "build");
    for (const char* file : {"usr/games/vork", "build/vork"}) writeTextFile(tree / file, "");
    fs::create_directory_symlink(tree / "usr", tree / "usr-link");
    const fs::path installedModule = "/usr/lib/games/vork/vork-sdl.so";
    struct Case {
        const char* program;
        const char* installed;
        const char* found;  // relative to the tree, or "installed"
    };
    const Case cases[] = {
        {"usr/games/vork", "usr/games/vork", "installed"},
        // the installed path compiled in may lead through a link
        {"usr/games/vork", "usr-link/games/vork", "installed"},
        {"build/vork", "usr/games/vork", "build/vork-sdl.so"},
        // a build that is not installed
        {"build/vork", "usr/local/bin/vork", "build/vork-sdl.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " installed as " + c.installed);
        const fs::path found =
            windowModulePath(tree / c.program, tree / c.installed, installedModule, "vork-sdl.so");
        if (std::string(c.found) == "installed") {
            EXPECT_EQ(found, installedModule);
        } else {
            EXPECT_EQ(found, tree / c.found);
        }
    }
}

}  // namespace
}  // namespace vork::test
