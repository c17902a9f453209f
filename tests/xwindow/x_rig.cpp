/*
 * Runs a program under test on a virtual X display of its own, drives it with synthetic input and
 * reads back what it shows. XServer comes first: it puts its display into DISPLAY, from which the
 * window manager, the session and the started programs take it. StartFolder gives a program a
 * throwaway copy of its data, and Program starts it there. XSession finds the program's window by
 * process id, and the returned id is what its focus, capture, title and pointer calls work on.
 * Child processes all go through spawn and waitFor, and eventually does the polling for state that
 * other processes change in their own time.
 */
#include "x_rig.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

Display* dpy(void* d) { return static_cast<Display*>(d); }

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Forks and starts args[0], looked up in PATH. inChild runs in the child between fork and exec, so
// environment, folder or descriptor changes made there leave the test process as it was. A program
// that cannot be started shows up later as exit status 127, not as an exception here.
pid_t spawn(const std::vector<std::string>& args, const std::function<void()>& inChild) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        inChild();
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
        // _exit, not exit: the child still holds copies of the test's exit handlers and unflushed
        // output, which exit would run and write a second time.
        _exit(127);
    }
    return pid;
}

// The exit status of a child, or -1 when it has not ended within `seconds`.
int waitFor(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        // WNOHANG makes this a poll, so with seconds at 0 the call looks once and returns. Success
        // also reaps the child: its status cannot be asked for again, and the pid may be reused.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // Death by a signal is told apart as 128 plus its number, as shells do: SIGKILL, 9, gives
        // 137.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= end) return -1;
        pause(0.01);
    }
}

}  // namespace

// Reads a PNG into rows of 0xRRGGBB values, top row first. The loop takes three bytes a pixel, so
// the file has to be RGB or RGBA with 8 bits a channel, the first being what writePng makes.
Picture readPng(const fs::path& file) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) throw std::runtime_error("cannot read " + file.string());
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so a damaged file or one of another
    // format ends up in this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("not a PNG: " + file.string());
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    // Must be set before the first row is read. The row buffer below still has the size of the
    // stored row: 4 RGBA pixels take 16 bytes, of which 12 are filled once alpha is dropped.
    png_set_strip_alpha(png);
    Picture p;
    p.width = int(png_get_image_width(png, info));
    p.height = int(png_get_image_height(png, info));
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    for (int y = 0; y < p.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2]);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return p;
}

// The counterpart of readPng. A file that cannot be opened or written is given up without an
// exception, so the caller gets no word of it.
void writePng(const Picture& picture, const fs::path& file) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!f) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c = picture.at(x, y);
            // Splits the value into red, green and blue: 0x12AB34 becomes the bytes 0x12, 0xAB,
            // 0x34.
            row[x * 3] = png_byte(c >> 16), row[x * 3 + 1] = png_byte(c >> 8), row[x * 3 + 2] = png_byte(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

XServer::XServer(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    // Width, height and colour depth in one word: 640 by 480 gives "640x480x24".
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -displayfd: the server takes a free display itself and says which.
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                 [&] { close(fds[0]); });
    // The server now has the one open write end. If this one stayed open too, the read below would
    // wait for ever when the server dies without writing a number.
    close(fds[1]);
    // The number comes as text ended by a newline: "99" gives the display ":99". End of file
    // before any digit means that the server did not come up.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
    display_ = ":" + number;
    // Set in the test process itself, so XOpenDisplay(nullptr) and all children started later use
    // this server.
    setenv("DISPLAY", display_.c_str(), 1);
}

XServer::~XServer() {
    // kill with 0 or a negative pid would signal whole groups of processes, hence the check.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Five seconds to end by itself, then by force. The second wait reaps the killed child so
        // that no zombie stays behind.
        if (waitFor(pid_, 5) < 0) kill(pid_, SIGKILL), waitFor(pid_, 5);
    }
}

WindowManager::WindowManager() {
    pid_ = spawn({"openbox", "--sm-disable"}, [] {
        // It talks of menu files it does not find.
        const int quiet = open("/dev/null", O_WRONLY);
        // spawn's own "cannot start" message goes to descriptor 2 as well, so it is silenced too.
        // A missing openbox is noticed through ended below.
        if (quiet >= 0) dup2(quiet, 2);
    });
    // However long it takes to start on a busy machine, a test must not go
    // on before it is ready: a window mapped first is placed and sized
    // without it, and cannot go full screen. Owning the screen's window
    // manager selection is not yet ready: a window whose map request comes
    // while it is still starting is never mapped at all (and the program
    // that maps it waits for ever). It is ready once it has put a window of
    // ours into a frame; a request it dropped is asked again.
    Display* d = XOpenDisplay(nullptr);
    if (!d) throw std::runtime_error("cannot open the X display for the window manager");
    // Polls without waiting. Once the process is reaped, its pid is forgotten and the connection
    // closed, so a caller that gets true has to throw and leave d alone.
    const auto ended = [&] {
        if (waitFor(pid_, 0) < 0) return false;
        pid_ = -1;
        XCloseDisplay(d);
        return true;
    };
    const Atom selection = XInternAtom(d, "WM_S0", False);
    while (XGetSelectionOwner(d, selection) == None) {
        if (ended()) throw std::runtime_error("the window manager (openbox) ended before it took the screen");
        pause(0.02);
    }
    const Window root = DefaultRootWindow(d);
    // Created as a direct child of the root and not yet mapped. Its parent changes when the window
    // manager moves it into a frame, which is what framed looks for.
    const Window probe = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    const auto framed = [&] {
        Window top, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, probe, &top, &parent, &children, &count)) return false;
        // Just the parent matters, but Xlib allocates the list of children and leaves freeing it
        // to the caller.
        if (children) XFree(children);
        return parent != root;
    };
    while (!framed()) {
        XMapWindow(d, probe);
        XSync(d, False);
        // Up to 25 looks 0.02 s apart, about half a second, before the map request is sent again.
        for (int i = 0; i < 25 && !framed(); ++i) pause(0.02);
        if (ended()) throw std::runtime_error("the window manager (openbox) ended before it was ready");
    }
    XDestroyWindow(d, probe);
    XCloseDisplay(d);
}

WindowManager::~WindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (waitFor(pid_, 5) < 0) kill(pid_, SIGKILL), waitFor(pid_, 5);
    }
}

StartFolder::StartFolder() {
    // mkdtemp replaces the six X in place, so the string must be writable and is read back
    // afterwards as the folder's name.
    std::string tmpl = (fs::temp_directory_path() / "varmolt-xwindow-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
    root = tmpl;
    start = root / "start";
    config = root / "config";
    // A copy, so a test may change, add or delete files without touching the originals.
    fs::copy(VARMOLT_START_DIR, start, fs::copy_options::recursive);
    fs::create_directories(config);
}

StartFolder::~StartFolder() {
    // With an error code remove_all does not throw on a file it cannot delete, which in a
    // destructor would end the test run.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

// Replaces a file of that name in the start folder. Binary mode keeps the bytes as given.
void StartFolder::put(const std::string& name, const std::string& bytes) const {
    std::ofstream(start / name, std::ios::binary) << bytes;
}

Program::Program(const StartFolder& folder, std::vector<std::string> args) {
    // The process id and a random number keep apart the traces of several programs started in one
    // folder.
    traceFile_ = folder.root / ("trace-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()) + ".txt");
    std::vector<std::string> all = {VARMOLT_BINARY, "--dir", folder.start.string(), "--trace", traceFile_.string()};
    all.insert(all.end(), args.begin(), args.end());
    const std::string config = folder.config.string(), start = folder.start.string();
    pid_ = spawn(all, [&] {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Status 126 marks a start folder that could not be entered, as against 127 for a program
        // that could not be started.
        if (chdir(start.c_str()) != 0) _exit(126);
    });
}

Program::~Program() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitFor(pid_, 5);
    }
}

int Program::wait(double seconds) {
    // A child can be reaped just once, so its status is kept and later calls answer from it. While
    // the program still runs, the result is -1 and nothing is settled.
    if (status_ >= 0) return status_;
    status_ = waitFor(pid_, seconds);
    return status_;
}

bool Program::running() { return wait(0) < 0; }

// Reads the whole file anew on each call, so a running program's trace may grow between calls. It
// is empty as long as there is no file.
std::string Program::trace() const {
    std::ifstream in(traceFile_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the program to its end without a window and returns its exit status, or -1 if it is still
// running after 60 seconds.
int runHeadless(const StartFolder& folder, const std::string& script, std::vector<std::string> args) {
    const fs::path file = folder.root / "headless.script";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the child starts.
    std::ofstream(file) << script;
    std::vector<std::string> all = {VARMOLT_BINARY,        "--headless", "--dir",
                                    folder.start.string(), "--script",   file.string()};
    all.insert(all.end(), args.begin(), args.end());
    const std::string start = folder.start.string(), config = folder.config.string();
    const pid_t pid = spawn(all, [&] {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        if (chdir(start.c_str()) != 0) _exit(126);
    });
    return waitFor(pid, 60);
}

namespace {

XErrorHandler defaultErrors = nullptr;

// A window that changes its size (going full screen, say) between the look
// at its size and the capture makes the capture fail with BadMatch: that
// capture is empty, and the test looks again. A window the window manager
// takes away (a frame, a popup of its own) while the search for a program's
// window walks the tree is passed over. Other errors end the test as ever.
int captureErrors(Display* d, XErrorEvent* e) {
    if (e->request_code == X_GetImage && e->error_code == BadMatch) return 0;
    const bool look = e->request_code == X_QueryTree || e->request_code == X_GetProperty ||
                      e->request_code == X_GetWindowAttributes;
    if (look && e->error_code == BadWindow) return 0;
    return defaultErrors(d, e);
}

}  // namespace

XSession::XSession() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the X display");
    // Xlib has one error handler for the whole process. A second session that installed it again
    // would save captureErrors as its own fallback, and the first other error would recurse
    // without end.
    if (!defaultErrors) defaultErrors = XSetErrorHandler(captureErrors);
    // The pointer rests in the server's corner, off every window that opens
    // centred, until a test moves it: the arrow follows the pointer.
    XTestFakeMotionEvent(dpy(display_), -1, 0, 0, CurrentTime);
    sync();
}

XSession::~XSession() {
    if (display_) XCloseDisplay(dpy(display_));
}

namespace {

// The viewable window of process `pid` under `parent`, looked for down the
// tree: a window manager puts it into a frame of its own.
Window windowOf(Display* d, Window parent, pid_t pid, Atom pidAtom) {
    Window root, up, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &value) == Success &&
            value) {
            // Xlib hands over 32-bit properties as an array of longs, whatever the size of a long,
            // hence the cast to unsigned long.
            if (items == 1 && pid_t(*reinterpret_cast<unsigned long*>(value)) == pid) {
                XWindowAttributes a;
                // A window of the right process that is not on screen, itself or through an
                // unmapped ancestor, is passed over and the search goes on.
                if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) found = children[i];
            }
            XFree(value);
        }
        // Depth first: all that lies below this child is searched before its next sibling.
        if (!found) found = windowOf(d, children[i], pid, pidAtom);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

// Returns 0 when no such window appears in time. The program has to set _NET_WM_PID on its window
// to be found.
unsigned long XSession::waitForWindow(pid_t pid, double seconds) {
    Display* d = dpy(display_);
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Window found = 0;
    eventually([&] { return (found = windowOf(d, DefaultRootWindow(d), pid, pidAtom)) != 0; }, seconds);
    return found;
}

// Key events go to the focused window, so this comes before key. The window must be viewable:
// otherwise the server answers BadMatch, which captureErrors lets through for this request.
void XSession::focus(unsigned long window) {
    // A window manager may still be busy with the new window: ask until the
    // focus is there.
    Display* d = dpy(display_);
    eventually(
        [&] {
            XSetInputFocus(d, window, RevertToParent, CurrentTime);
            sync();
            Window focused = 0;
            int revert = 0;
            XGetInputFocus(d, &focused, &revert);
            return focused == window;
        },
        10);
}

void XSession::windowSize(unsigned long window, int& width, int& height) {
    XWindowAttributes a;
    XGetWindowAttributes(dpy(display_), window, &a);
    width = a.width;
    height = a.height;
}

Picture XSession::capture(unsigned long window) {
    int w, h;
    windowSize(window, w, h);
    XImage* image = XGetImage(dpy(display_), window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    Picture p;
    // An empty picture, width and height untouched, tells the caller to try again.
    if (!image) return p;
    p.width = w;
    p.height = h;
    // Rows lie one after another: in a window 640 wide, x 5 and y 2 is pixel 2 * 640 + 5 = 1285.
    // The values have the same 0xRRGGBB form as those from readPng.
    p.pixels.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.pixels[std::size_t(y) * w + x] = uint32_t(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return p;
}

std::string XSession::title(unsigned long window) {
    Display* d = dpy(display_);
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* value = nullptr;
    std::string title;
    // The length counts 32-bit units, so up to 4096 bytes of title are read. A title that is
    // missing or not of type UTF8_STRING gives an empty string.
    if (XGetWindowProperty(d, window, name, 0, 1024, False, utf8, &type, &format, &items, &after, &value) == Success &&
        value) {
        title.assign(reinterpret_cast<char*>(value), items);
        XFree(value);
    }
    return title;
}

void XSession::pointerTo(unsigned long window, int x, int y) {
    Display* d = dpy(display_);
    int rootX = 0, rootY = 0;
    Window child;
    // Synthetic motion takes screen coordinates, and the frame shifts the window within the
    // screen. With the window's corner at 100, 50 the point 10, 20 becomes 110, 70.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
    sync();
}

void XSession::warpTo(unsigned long window, int x, int y) {
    // Given a target window, the server counts x and y from that window's corner, so nothing needs
    // converting here.
    XWarpPointer(dpy(display_), None, window, 0, 0, 0, 0, x, y);
    sync();
}

// The result is relative to the window and may be negative or beyond its size when the pointer is
// outside it.
void XSession::pointerIn(unsigned long window, int& x, int& y) {
    Window root, child;
    int rootX = 0, rootY = 0;
    unsigned mask = 0;
    XQueryPointer(dpy(display_), window, &root, &child, &rootX, &rootY, &x, &y, &mask);
}

void XSession::button(int number, bool down) {
    XTestFakeButtonEvent(dpy(display_), unsigned(number), down ? True : False, CurrentTime);
    sync();
}

void XSession::click(int number) {
    button(number, true);
    pause(0.05);
    button(number, false);
}

void XSession::relativeMotion(int dx, int dy) {
    XTestFakeRelativeMotionEvent(dpy(display_), dx, dy, CurrentTime);
    sync();
    pause(0.01);
}

// Presses the held keys in order, taps the key, then releases them in reverse. A keysym is turned
// into a physical key without its modifiers, so a capital letter needs Shift in held.
void XSession::key(unsigned long keysym, std::vector<unsigned long> held) {
    Display* d = dpy(display_);
    for (unsigned long h : held) XTestFakeKeyEvent(d, XKeysymToKeycode(d, h), True, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), True, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), False, CurrentTime);
    for (auto h = held.rbegin(); h != held.rend(); ++h)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, *h), False, CurrentTime);
    sync();
    pause(0.05);
}

// Asks the window to close in the way a window manager's close button does. The program decides
// what to do, so wait for its end separately.
void XSession::close(unsigned long window) {
    Display* d = dpy(display_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &e);
    sync();
}

// Returns once the server has handled all requests sent so far. False keeps events that have come
// in queued, which titleSets depends on.
void XSession::sync() { XSync(dpy(display_), False); }

void XSession::watchTitle(unsigned long window) {
    // Starts a new count. The event selection replaces what this connection had asked of the
    // window before.
    watched_ = window;
    titleSets_ = 0;
    XSelectInput(dpy(display_), window, PropertyChangeMask);
    XSync(dpy(display_), False);
}

// The total since watchTitle, not since the last call. Setting the same title again counts too,
// since the server reports each property change whether or not the value differs.
int XSession::titleSets() {
    Display* d = dpy(display_);
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    XSync(d, False);
    XEvent e;
    while (XCheckTypedWindowEvent(d, watched_, PropertyNotify, &e)) titleSets_ += e.xproperty.atom == name;
    return titleSets_;
}

// The condition is tried before the clock is looked at, so it runs at least once even with 0
// seconds. A slow condition can overrun the limit, since it is not interrupted.
bool eventually(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        pause(0.05);
    }
}
