#include "support/headless_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace vork::test {

namespace {

std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        for (auto it = env.begin(); it != env.end();) {
            if (it->compare(0, name.size() + 1, name + "=") == 0) {
                it = env.erase(it);
            } else {
                ++it;
            }
        }
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

}  // namespace

RunResult runVork(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return runProgram(VORK_BINARY, args, env);
}

RunResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::vector<std::string>& env) {
    TempDir io;
    const std::string outPath = (io / "stdout").string();
    const std::string errPath = (io / "stderr").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    std::vector<std::string> argvStrings;
    argvStrings.push_back(binary);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argvStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings = childEnvironment(env);
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + binary);

    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readTextFile(outPath);
    result.err = readTextFile(errPath);
    return result;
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

}  // namespace vork::test
