/*
 * Wraps running text by words and draws it, with asterisks switching the highlight on and off.
 * Lines are measured without their asterisks, and each finished one goes to the markup routine,
 * which draws it run by run.
 */
#include "pictures/text_layout.h"

#include <sstream>
#include <vector>

namespace vork::pictures {

namespace {

std::string plain(const std::string& text) {
    std::string out;
    for (char ch : text)
        if (ch != '*') out += ch;
    return out;
}

}  // namespace

int markupWidth(const std::string& text) { return textWidth(plain(text)); }

void drawMarkup(Surface& s, int x, int y, const std::string& text, const TextColours& c) {
    bool lit = false;
    std::string run;
    // Moves x one column past the run's width; an empty run, as before a leading asterisk, moves
    // nothing.
    auto flush = [&] {
        if (run.empty()) return;
        drawText(s, x, y, run, lit ? c.highlight : c.normal, c.shadow);
        x += textWidth(run) + 1;
        run.clear();
    };
    for (char ch : text) {
        if (ch == '*') {
            flush();
            lit = !lit;
        } else {
            run += ch;
        }
    }
    flush();
}

int drawParagraph(Surface& s, int x, int y, int width, const std::string& text,
                  const TextColours& c, int lineHeight) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    std::string line;
    bool lit = false;  // a highlight can run across a line break
    // Each drawMarkup call starts unlit, so an open highlight needs a new asterisk: "*a b*" broken
    // after a draws "*a", then "*b*".
    auto emit = [&](const std::string& l) {
        drawMarkup(s, x, y, (lit ? "*" : "") + l, c);
        for (char ch : l)
            if (ch == '*') lit = !lit;
        y += lineHeight;
    };
    for (const std::string& w : words) {
        const std::string candidate = line.empty() ? w : line + " " + w;
        // A word wider than width still gets its own line, unsplit.
        if (!line.empty() && markupWidth(candidate) > width) {
            emit(line);
            line = w;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) emit(line);
    return y;
}

}  // namespace vork::pictures
