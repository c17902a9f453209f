/*
 * Plays the arm's commands one after another against a clock the caller supplies. acceptLine
 * decodes and queues, advance brings the model up to a given time, nextChange tells when advance
 * is next worth calling, and makeRoom ends commands early when the queue is full. All of them work
 * on the caller's Model, where current still holds the last command after it has ended.
 */
#include "platform/lpt/arm_model.h"

#include <algorithm>
#include <cmath>

namespace platform::arm {

// The clamp also keeps a speed of 0 from making the division in duration one by zero.
double stepsPerSecond(float speed) { return stepsPerSecondPerSpeed * std::clamp(double(speed), 1.0, 5.0); }

namespace {

float gripperTarget(const Command& c) { return c.kind == Command::Kind::Open ? 1.0f : 0.0f; }

// A move lasts as long as its largest count needs. A gripper already where it should be takes no
// time, one half way takes half of gripperSeconds.
double duration(const Model& m, const Command& c) {
    switch (c.kind) {
    case Command::Kind::Speed: return 0;
    case Command::Kind::Move: {
        float most = 0;
        for (float s : c.steps) most = std::max(most, std::fabs(s));
        return most / stepsPerSecond(m.state.speed);
    }
    case Command::Kind::Open:
    case Command::Kind::Close: return std::fabs(gripperTarget(c) - m.from.gripper) * gripperSeconds;
    }
    return 0;
}

// Where the command being carried out ends.
Pose target(const Model& m) {
    Pose p = m.from;
    const Command& c = m.current;
    if (c.kind == Command::Kind::Move)
        for (size_t i = 0; i < p.motors.size(); ++i) p.motors[i] += c.steps[i];
    if (c.kind == Command::Kind::Open || c.kind == Command::Kind::Close) p.gripper = gripperTarget(c);
    return p;
}

// On the way: every motor turns at the same rate, so the smaller counts are done first.
Pose poseAfter(const Model& m, double seconds) {
    Pose p = m.from;
    const Command& c = m.current;
    if (c.kind == Command::Kind::Move) {
        // With a reach of 40, counts of 100 and -30 stand at +40 and -30: the second motor is
        // done.
        const double reach = seconds * stepsPerSecond(m.state.speed);
        for (size_t i = 0; i < p.motors.size(); ++i) {
            const float d = c.steps[i];
            p.motors[i] = std::fabs(d) <= reach ? m.from.motors[i] + d
                                                : m.from.motors[i] + std::copysign(float(reach), d);
        }
    } else if (c.kind == Command::Kind::Open || c.kind == Command::Kind::Close) {
        const float target = gripperTarget(c);
        const float reach = float(seconds / gripperSeconds);
        p.gripper = std::fabs(target - m.from.gripper) <= reach
                        ? target
                        : m.from.gripper + std::copysign(reach, target - m.from.gripper);
    }
    return p;
}

// How long after the last picture the command under way shows the next.
double frameSeconds(const Model& m) {
    const Command& c = m.current;
    double pixel = slowestFrame;
    if (c.kind == Command::Kind::Move) pixel = stepsPerPixel / stepsPerSecond(m.state.speed);
    if (c.kind == Command::Kind::Open || c.kind == Command::Kind::Close) pixel = gripperSeconds / gripperPixels;
    return std::clamp(pixel, fastestFrame, slowestFrame);
}

void start(Model& m) {
    m.current = m.queue.front();
    m.queue.pop_front();
    if (m.current.kind == Command::Kind::Speed) m.state.speed = m.current.speed;
    m.from = m.state.pose;
    // Starts when the arm became free, not at the time of the call, so a late call leaves no gap
    // between commands.
    m.startedAt = m.freeAt;
    m.endsAt = m.startedAt + duration(m, m.current);
    m.busy = true;
}

// The command under way ends at `at`, where it was going.
void finish(Model& m, double at) {
    m.state.pose = target(m);
    m.freeAt = at;
    m.busy = false;
    ++m.state.version;
}

}  // namespace

bool acceptLine(Model& m, std::string_view line, double now) {
    const Decoded d = decode(line);
    ArmState& s = m.state;
    ++s.version;
    if (!d.command) {
        s.unread = std::string(line);
        s.unreadReason = d.reason;
        ++s.unreadCount;
        return false;
    }
    // An idle arm's freeAt lies in the past; unless raised to now, the new command would count as
    // begun back then.
    if (!m.busy && m.queue.empty()) m.freeAt = std::max(m.freeAt, now);
    m.queue.push_back(*d.command);
    s.moving = true;
    return true;
}

std::vector<Pose> makeRoom(Model& m, double now) {
    std::vector<Pose> ended;
    // Only start shortens the queue, so a command under way is ended first and then the next one
    // too.
    while (m.queue.size() >= queueLimit) {
        if (!m.busy) start(m);
        finish(m, now);
        if (m.current.kind != Command::Kind::Speed) ended.push_back(m.state.pose);
    }
    return ended;
}

double nextChange(const Model& m, double now) {
    if (!m.busy) return m.queue.empty() ? 1e18 : now;
    // At least 1 ms ahead for a picture, so a caller does not spin, but no later than the
    // command's end.
    return std::min(m.endsAt, std::max(now + 0.001, m.shownAt + frameSeconds(m)));
}

std::vector<Pose> advance(Model& m, double now) {
    std::vector<Pose> ended;
    ArmState& s = m.state;
    for (;;) {
        if (!m.busy) {
            if (m.queue.empty()) break;
            start(m);
        }
        if (m.endsAt <= now) {
            // Ends at endsAt, not now. With commands of 1 s and 2 s begun at 0, a call at 2.5 ends
            // the first at 1 and shows the second 1.5 s on.
            finish(m, m.endsAt);
            if (m.current.kind != Command::Kind::Speed) ended.push_back(s.pose);
            continue;
        }
        const Pose p = poseAfter(m, now - m.startedAt);
        if (p != s.pose) {
            s.pose = p;
            // The pose moves at every call, but the version rises at most once a frame until the
            // command ends.
            if (now >= m.shownAt + frameSeconds(m)) {  // as nextChange reckons it
                m.shownAt = now;
                ++s.version;
            }
        }
        break;
    }
    if (s.moving != (m.busy || !m.queue.empty())) {
        s.moving = !s.moving;
        ++s.version;
    }
    return ended;
}

}  // namespace platform::arm
