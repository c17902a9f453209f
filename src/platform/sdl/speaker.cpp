/*
 * Plays one square-wave tone at a time through SDL's audio queue. start replaces the current tone
 * and opens the device when needed; fill then keeps only a short stretch queued, so service has to
 * be called more often than that stretch lasts or the tone breaks up. Once the queue has run dry,
 * service pauses the device, and closes it after a longer silence.
 */
#include "platform/sdl/speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/visible_text.h"

namespace platform::sdl {

namespace {
constexpr int16_t amplitude = 4000;
constexpr double queueAhead = 0.1;        // seconds of sound kept queued
constexpr double closeAfterSilence = 10;  // seconds

// The sound library reports every sound system it tries and fails on to
// stderr; on a machine without sound that is a screenful. While the device
// opens, stderr goes nowhere; a failure is told in one line instead.
class QuietStderr {
public:
    // The redirection holds for the whole process until the destructor restores the saved
    // descriptor; if dup failed, stderr is left as it was.
    QuietStderr() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};
}  // namespace

Speaker::~Speaker() { close(); }

bool Speaker::open() {
    if (device_) return true;
    // One failure is final for this object, so later tones neither retry nor repeat the message.
    if (unavailable_) return false;
    {
        // This scope must end before the failure is reported, or the message would go to /dev/null
        // too.
        QuietStderr quiet;
        if (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = 44100;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            // Only the rate may differ from the request; SDL converts the rest, so fill can count
            // on 16-bit mono.
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (device_)
                rate_ = have.freq;
            else
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!device_) {
        unavailable_ = true;
        sayOnStderr(std::string("no sound (") + SDL_GetError() + "); the program goes on without it");
        return false;
    }
    return true;
}

void Speaker::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The old tone is dropped before the arguments are checked, so zero hz or seconds just stops the
// sound, without opening a device.
void Speaker::start(double hz, double seconds, double now) {
    silentSince_ = now;
    samplesLeft_ = 0;
    if (device_) SDL_ClearQueuedAudio(device_);
    if (hz <= 0 || seconds <= 0 || !open()) return;
    hz_ = hz;
    phase_ = 0;
    // rate_ is known only after open().
    samplesLeft_ = long(std::lround(seconds * rate_));
    fill();
    SDL_PauseAudioDevice(device_, 0);
}

void Speaker::fill() {
    // The queue size is in bytes. At 44100 Hz the target is 4410 samples; with 3000 queued, 1410
    // are wanted.
    const long wanted = long(queueAhead * rate_) - long(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t));
    const long n = std::min(samplesLeft_, wanted);
    if (n <= 0) return;
    std::vector<int16_t> samples(n);
    const double step = hz_ / rate_;
    for (long i = 0; i < n; ++i) {
        samples[i] = phase_ < 0.5 ? amplitude : int16_t(-amplitude);
        // phase_ is the position within one period, from 0 to 1, and carries over between fills so
        // the wave joins without a jump.
        phase_ += step;
        phase_ -= std::floor(phase_);
    }
    SDL_QueueAudio(device_, samples.data(), Uint32(n * sizeof(int16_t)));
    samplesLeft_ -= n;
}

void Speaker::service(double now) {
    if (!device_) return;
    if (samplesLeft_ > 0) {
        fill();
        silentSince_ = now;
        return;
    }
    if (SDL_GetQueuedAudioSize(device_) > 0) {
        silentSince_ = now;
        return;
    }
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING) SDL_PauseAudioDevice(device_, 1);
    if (now - silentSince_ >= closeAfterSilence) close();
}

}  // namespace platform::sdl
