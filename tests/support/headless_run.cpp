/*
 * Runs a program as a child process and prepares the text that its output is checked against. A
 * HeadlessRun writes the script into its own temp directory, puts the fixed options in front of
 * the caller's, and goes through runVork to runProgram, which blocks until the child has ended or
 * its time is up. The two text helpers start nothing: one builds the expected closing lines, the
 * other condenses an error text that was already collected.
 */
#include "support/headless_run.h"

#include <chrono>

namespace vork::test {

RunResult runVork(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return runProgram(VORK_BINARY, args, env);
}

RunResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::vector<std::string>& env) {
    ChildOptions options;
    options.args = args;
    options.env = env;
    options.binary = binary;
    Child child(options);
    return child.finish(std::chrono::minutes(4));
}

HeadlessRun::HeadlessRun() {
    std::filesystem::create_directories(dataDir());
    std::filesystem::create_directories(snapDir());
}

RunResult HeadlessRun::run(const std::string& script, const std::vector<std::string>& extraArgs) {
    const std::filesystem::path scriptPath = dir_ / "script.txt";
    writeTextFile(scriptPath, script);
    std::vector<std::string> args = {"--headless",       "--data",           dataDir().string(),
                                     "--snap-dir",       snapDir().string(), "--script",
                                     scriptPath.string()};
    // The extra arguments go last, so a command word among them comes after all the fixed options
    // and their values.
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return runVork(args);
}

std::string sessionReport(int best) {
    return "This session's highest score was: " + std::to_string(best) +
           "\n"
           "\n"
           "   Thank you for playing VORK!\n"
           "\n"
           "   VORK\n"
           "   c/o The Vork Project\n"
           "   12 Orchard Lane\n"
           "   Fernvale, OR 97000\n"
           "   Telephone: (555) 010-4477\n"
           "\n"
           "   Let me know if this has a theme you would like to see more of.\n"
           "   (Be sure to run the README.EXE file!)\n"
           "\n";
}

std::string unopenedPictures(const std::string& err) {
    const std::string prefix = "vork: cannot open the picture ";
    std::string out;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        // A last line without a newline runs to the end of the text; start then lands one past the
        // size, which ends the loop.
        if (end == std::string::npos) end = err.size();
        std::string line = err.substr(start, end - start);
        // The prefix is 30 characters long, so a " (" found at 35 leaves a name of 5. Without a "
        // (" the length is huge and substr stops at the line's end, keeping the whole rest. Other
        // lines pass unchanged.
        if (line.rfind(prefix, 0) == 0)
            line = line.substr(prefix.size(), line.find(" (") - prefix.size());
        out += line + "\n";
        start = end + 1;
    }
    return out;
}

}  // namespace vork::test
