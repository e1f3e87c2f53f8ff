#include "monkey_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "round/controls.h"
#include "round/flyer_payload.h"
#include "round/round_state.h"

namespace vork::soak {

namespace {

// Keys that mean something in a round, and keys that do nothing there.
const char* const kPlayKeys[] = {"KP8",  "KP2",  "KP4",   "KP6",   "Up",
                                 "Down", "Left", "Right", "Space", "LShift"};
const char* const kIdleKeys[] = {"KP1",  "KP3",   "KP5", "KP7", "KP9",   "Q",     "W",
                                 "E",    "A",     "X",   "Z",   "Home",  "End",   "PgUp",
                                 "PgDn", "Enter", "Tab", "F1",  "Minus", "RShift"};

const char* const kRareKeys[] = {"S", "D", "C", "Esc"};

int16_t stickValue(std::mt19937& rng) {
    static const int16_t kValues[] = {-32768, -20000, -9000, 0, 0, 0, 9000, 20000, 32767};
    const int last = static_cast<int>(std::size(kValues)) - 1;
    return kValues[std::uniform_int_distribution<int>(0, last)(rng)];
}

}  // namespace

MonkeyHost::MonkeyHost(std::unique_ptr<Host> inner, uint32_t seed)
    : inner_(std::move(inner)), rng_(seed) {
    // Plugged in from the start, so that the stick steers too.
    stick_.attached = true;
    const auto add = [this](const char* name) {
        const std::optional<ScanKey> k = keyByName(name);
        if (!k) throw std::logic_error(std::string("no key ") + name);
        keys_.push_back({name, keyBytes(*k, true), keyBytes(*k, false)});
    };
    for (const char* name : kPlayKeys) add(name);
    for (const char* name : kIdleKeys) add(name);
    for (const char* name : kRareKeys) add(name);
}

MonkeyHost::Key& MonkeyHost::key(const char* name) {
    for (Key& k : keys_)
        if (std::strcmp(k.name, name) == 0) return k;
    throw std::logic_error(std::string("no key ") + name);
}

void MonkeyHost::setKeyHandler(KeyByteHandler handler) {
    handler_ = handler;
    inner_->setKeyHandler(handler);
}

void MonkeyHost::hold(const char* name, bool down) {
    Key& k = key(name);
    if (k.held == down) return;
    k.held = down;
    if (handler_ == nullptr) return;
    for (uint8_t b : down ? k.press : k.release) handler_(b);
}

void MonkeyHost::waitForTick(uint32_t tick) {
    polling_ = false;
    if (tick == inner_->ticks() + 1) frame();
    inner_->waitForTick(tick);
}

void MonkeyHost::poll() {
    if (!polling_) pollTurns_ = pick(1, 3000);
    polling_ = true;
    if (--pollTurns_ == 0) hold("Space", true);
    if (pollTurns_ < -40) {
        hold("Space", false);
        pollTurns_ = pick(1, 3000);
    }
    inner_->poll();
}

void MonkeyHost::frame() {
    // Keys that stop the game for a while are let go at once.
    for (const char* name : kRareKeys) hold(name, false);
    if (chance(3000)) hold("S", true);
    if (chance(3000)) hold("D", true);
    if (chance(6000)) hold("C", true);
    if (chance(40000)) hold("Esc", true);
    if (chance(30000)) stick_.attached = !stick_.attached;

    if (--intentFrames_ <= 0) {
        intentFrames_ = pick(1, 12);
        aiming_ = !chance(3);
        greyKeys_ = chance(2);
        if (!aiming_) {
            for (const char* name : kPlayKeys) hold(name, false);
            for (const char* name : kIdleKeys) hold(name, chance(25));
            stick_.axisX = stickValue(rng_);
            stick_.axisY = stickValue(rng_);
            stick_.buttons = static_cast<uint8_t>(chance(3) ? pick(0, 3) : 0);
        }
    }
    // The falling Payload has all of its attention.
    if (aiming_ || roundState.payloadY > 0)
        aim();
    else
        wander();
}

void MonkeyHost::wander() {
    for (const char* name : kPlayKeys)
        if (chance(6)) hold(name, chance(3));
}

// Steers the hit square onto the Payload (or where it will be let go, once
// the Flyer is out), else onto the lowest Drop that still can be hit and is
// coming down on a standing column, and fires once it is there. The aim is
// led by the fall of a frame or few, since a Shot lives for several frames.
void MonkeyHost::aim() {
    const RoundState& rs = roundState;
    stick_.axisX = stick_.axisY = 0;
    stick_.buttons = 0;
    int wantX = -1;
    int wantY = -1;
    int near = 6;
    bool fire = true;
    if (rs.payloadY > 0 && rs.payloadY <= 140) {
        // Its next four positions are 6 to 15 pixels lower.
        wantX = rs.payloadX - 7;
        wantY = rs.payloadY + 18;
        near = 2;
    } else if (rs.payloadY == 0 && rs.dropsReleased == kDropCount) {
        wantX = rs.payloadX - 7;
        wantY = kPayloadReleaseY + 18;
        fire = false;
    } else {
        bool threatens = false;
        int lowest = -1;
        for (int i = 1; i <= kDropCount; ++i) {
            if (rs.dropY[i] == 0 || rs.dropY[i] > 150) continue;
            const int dx = i <= 10 ? rs.dropSpeed : -rs.dropSpeed;
            const int frames = (kGroundY - rs.dropY[i] + rs.dropSpeed - 1) / rs.dropSpeed;
            const int landX = rs.dropX[i] + frames * dx;
            bool onColumn = false;
            for (int j = 1; j <= kPlantCount; ++j)
                if (rs.plantHeight[j] > 0 && landX >= plantX(j) && landX <= plantX(j) + 25)
                    onColumn = true;
            if (threatens && !onColumn) continue;
            if (onColumn == threatens && rs.dropY[i] < lowest) continue;
            threatens = threatens || onColumn;
            lowest = rs.dropY[i];
            wantX = rs.dropX[i] + 2 * dx - 7;
            wantY = rs.dropY[i] + 2 * rs.dropSpeed + 7;
        }
    }
    const char* up = greyKeys_ ? "Up" : "KP8";
    const char* down = greyKeys_ ? "Down" : "KP2";
    const char* left = greyKeys_ ? "Left" : "KP4";
    const char* right = greyKeys_ ? "Right" : "KP6";
    if (wantX < 0) {
        for (const char* name : {up, down, left, right}) hold(name, false);
        hold("Space", false);
        return;
    }
    wantX = std::clamp<int>(wantX, kCrosshairMinX, kCrosshairMaxX);
    wantY = std::clamp<int>(wantY, kCrosshairMinY, kCrosshairMaxY);
    // The Crosshair moves 5 pixels this frame for each key, then the Shot
    // is fired where it stands.
    const int moveX = rs.crosshairX < wantX - 2 ? 5 : rs.crosshairX > wantX + 2 ? -5 : 0;
    const int moveY = rs.crosshairY < wantY - 2 ? 5 : rs.crosshairY > wantY + 2 ? -5 : 0;
    hold(right, moveX > 0);
    hold(left, moveX < 0);
    hold(down, moveY > 0);
    hold(up, moveY < 0);
    const int x = std::clamp<int>(rs.crosshairX + moveX, kCrosshairMinX, kCrosshairMaxX);
    const int y = std::clamp<int>(rs.crosshairY + moveY, kCrosshairMinY, kCrosshairMaxY);
    const bool there = std::abs(x - wantX) <= near && std::abs(y - wantY) <= near;
    hold("Space", fire && there && rs.shotPhase == 0);
    hold("LShift", chance(4));
}

}  // namespace vork::soak
