/*
 * Restores the screen mode that startUp saved, prints the session's best score and the closing
 * notice, and ends the program by throwing.
 */
#include <string>

#include "display/video_mode.h"
#include "round/session.h"
#include "shell/messages.h"
#include "shell/program.h"

namespace vork {

namespace {

constexpr const char* kClosingNotice[] = {
    "",
    "   Thank you for playing VORK!",
    "",
    "   VORK",
    "   c/o The Vork Project",
    "   12 Orchard Lane",
    "   Fernvale, OR 97000",
    "   Telephone: (555) 010-4477",
    "",
    "   Let me know if this has a theme you would like to see more of.",
    "   (Be sure to run the README.EXE file!)",
    "",
};

}  // namespace

void shutdown() {
    setMode(savedMode);
    say("This session's highest score was: " + std::to_string(session.sessionBest));
    for (const char* line : kClosingNotice) say(line);
    // runProgram calls shutdown inside its inner catch block, so its outer handler receives this
    // and returns 0 as the exit code.
    throw ProgramEnd{0};
}

}  // namespace vork
