// Libraries that SDL loads (ALSA, Wayland's client, GL drivers) write their
// own complaints to standard error while they start: "ALSA lib ..." lines
// when there is no sound card, a Wayland line when there is no display. The
// port says what matters in its own words instead, so while one of these is
// alive standard error goes nowhere.
#pragma once

namespace vork::sdl {

class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;  // where standard error went, or -1 when it was left alone
};

}  // namespace vork::sdl
