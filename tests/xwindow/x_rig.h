#pragma once
// The real program in a real window on a virtual X server of its own, driven
// by real X input events (XTest) and looked at through the window's pixels,
// beside the same program run headless for the pictures it should show.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool operator==(const Picture&) const = default;
};

Picture readPng(const std::filesystem::path& file);
void writePng(const Picture& picture, const std::filesystem::path& file);

// A virtual X server (Xvfb) on a display it chose itself, for the life of the
// object; DISPLAY names it meanwhile.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    std::string display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A window manager (openbox) on the X server, for the life of the object:
// full screen is the window manager's to give.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();

private:
    pid_t pid_ = -1;
};

// A fresh start directory (the built one, plus files given) in a temporary
// folder, with a configuration folder of its own.
struct StartFolder {
    StartFolder();
    ~StartFolder();
    void put(const std::string& name, const std::string& bytes) const;
    std::filesystem::path root, start, config;
};

// The program, started in `folder` with the arguments given (after --dir).
class Program {
public:
    Program(const StartFolder& folder, std::vector<std::string> args);
    ~Program();
    pid_t pid() const { return pid_; }
    // The exit status, or -1 when it has not ended within `seconds`.
    int wait(double seconds);
    bool running();
    std::string trace() const;  // the trace so far

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::filesystem::path traceFile_;
};

// Runs the program headless with a script; its exit status.
int runHeadless(const StartFolder& folder, const std::string& script, std::vector<std::string> args = {});

// The connection to the X server and the program's window on it.
class XSession {
public:
    // Puts the pointer in the server's top left corner.
    XSession();
    ~XSession();

    // The program's window, once it shows; 0 when none came within the time.
    unsigned long waitForWindow(pid_t pid, double seconds = 20);
    void focus(unsigned long window);
    Picture capture(unsigned long window);
    void windowSize(unsigned long window, int& width, int& height);
    std::string title(unsigned long window);
    // Counts from now on how often the window's title is set (whether or
    // not to a new text); titleSets() the count so far.
    void watchTitle(unsigned long window);
    int titleSets();
    // Real input: the pointer to (x, y) of the window, buttons, keys (X key
    // symbols, with modifiers held as keys around them).
    void pointerTo(unsigned long window, int x, int y);
    // The pointer taken to (x, y) of the window as another program takes it
    // (a warp: no motion of a device).
    void warpTo(unsigned long window, int x, int y);
    // Where the pointer is, in pixels of the window.
    void pointerIn(unsigned long window, int& x, int& y);
    void button(int number, bool down);
    void click(int number = 1);
    void relativeMotion(int dx, int dy);
    void key(unsigned long keysym, std::vector<unsigned long> held = {});
    // Asks the window to close, as a window manager's close button does.
    void close(unsigned long window);
    void sync();

private:
    void* display_ = nullptr;
    unsigned long watched_ = 0;
    int titleSets_ = 0;
};

// Waits until `done` holds or `seconds` passed; true when it held.
bool eventually(const std::function<bool()>& done, double seconds = 20);
