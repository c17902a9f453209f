#pragma once
// The PC speaker as a square wave through SDL audio. The device is opened at
// the first tone and closed again after a while of silence, so a program that
// sits waiting costs nothing for sound; a machine without audio plays nothing.

#include <SDL.h>

namespace platform::sdl {

class Speaker {
public:
    ~Speaker();
    // Starts a tone now, replacing the one sounding; 0 Hz is silence.
    void start(double hz, double seconds, double now);
    // Keeps the queue filled while a tone sounds; closes the idle device.
    void service(double now);
    bool sounding() const { return samplesLeft_ > 0; }
    void close();

private:
    bool open();
    void fill();

    SDL_AudioDeviceID device_ = 0;
    bool unavailable_ = false;
    int rate_ = 44100;
    double hz_ = 0;
    double phase_ = 0;
    long samplesLeft_ = 0;
    double silentSince_ = 0;
};

}  // namespace platform::sdl
