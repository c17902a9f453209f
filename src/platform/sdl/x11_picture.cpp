/*
 * Draws parts of an image on an X11 window with plain Xlib calls. open checks the window's pixel
 * layout once, so that put can hand its scaled pixels to XPutImage unconverted. put cuts the asked
 * part into strips of image rows and scales them one after another into the same buffer, band_.
 * Drawing requests may wait in Xlib's queue until flush. The display and the window are SDL's and
 * only the graphics context is owned here, so an X11Picture must be destroyed while that display
 * is still open.
 */
#include "platform/sdl/x11_picture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace platform::sdl {

namespace {

// The most pixels scaled before they are put: a band of the window's width.
constexpr std::size_t bandPixels = 16 * 1024;

}  // namespace

std::unique_ptr<X11Picture> X11Picture::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || attributes.depth != 24) return nullptr;
    const Visual* v = attributes.visual;
    if (v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) return nullptr;
    int count = 0;
    // Depth 24 says how many bits carry colour, not how a pixel is stored: a server may pack it in
    // 24 bits or pad it to 32, and put writes 4 bytes a pixel.
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool thirtyTwo = false;
    for (int i = 0; i < count; ++i) thirtyTwo |= formats[i].depth == 24 && formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    if (!thirtyTwo) return nullptr;
    std::unique_ptr<X11Picture> picture(new X11Picture);
    picture->display_ = display;
    picture->window_ = info.info.x11.window;
    picture->visual_ = attributes.visual;
    picture->gc_ = XCreateGC(display, info.info.x11.window, 0, nullptr);
    // blackAround fills with this foreground; 0 is black under the masks checked above.
    XSetForeground(display, static_cast<GC>(picture->gc_), 0);
    return picture;
}

X11Picture::~X11Picture() {
    if (gc_) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
}

PixelRect X11Picture::put(const RgbImage& image, const PixelRect& area, const Viewport& view) {
    const PixelRect shown = shownArea(image, area, view);
    if (shown.empty()) return {};
    const PixelRect a = area.meet({0, 0, image.width, image.height});
    // Rows of the image per band: as many as fill a band shown.
    const int shownRowsPerRow = std::max(1, view.h / std::max(1, image.height) + 1);
    // With 1792 pixels shown across, a view 960 high and an image of 480 rows, an image row counts
    // as 960 / 480 + 1 = 3 window rows; 16384 / 1792 gives 9 window rows, so a band is 3 image
    // rows. At least 1, or the loop below would never advance.
    const int rows = std::max(1, int(bandPixels / std::size_t(shown.w) / shownRowsPerRow));
    Display* display = static_cast<Display*>(display_);
    const GC gc = static_cast<GC>(gc_);
    // A part of more than one band is put together in a picture of the
    // server's, then on the window at once: who looks never sees half of it.
    const bool together = rows < a.h;
    Drawable target = window_;
    if (together) target = XCreatePixmap(display, window_, unsigned(shown.w), unsigned(shown.h), 24);
    // The pixmap starts at the corner of the shown part, so window positions are shifted by it:
    // with shown.y 280, a strip at 300 lands on row 20.
    const int dx = together ? shown.x : 0, dy = together ? shown.y : 0;
    for (int y = a.y; y < a.bottom(); y += rows) {
        const PixelRect strip{a.x, y, a.w, std::min(rows, a.bottom() - y)};
        const PixelRect part = shownArea(image, strip, view);
        if (part.empty()) continue;
        band_.resize(std::size_t(part.w) * part.h);
        scaleAreaAt(image, strip, view, band_.data(), part.w * 4, part.x, part.y);
        XImage* picture = XCreateImage(display, static_cast<Visual*>(visual_), 24, ZPixmap, 0,
                                       reinterpret_cast<char*>(band_.data()), unsigned(part.w), unsigned(part.h), 32,
                                       part.w * 4);
        if (!picture) continue;
        XPutImage(display, target, gc, picture, 0, 0, part.x - dx, part.y - dy, unsigned(part.w), unsigned(part.h));
        // XDestroyImage would free data along with the structure, and the vector would free it
        // again.
        picture->data = nullptr;  // the band is ours
        XDestroyImage(picture);
    }
    if (together) {
        XCopyArea(display, target, window_, gc, 0, 0, unsigned(shown.w), unsigned(shown.h), shown.x, shown.y);
        XFreePixmap(display, target);
    }
    return shown;
}

void X11Picture::blackAround(int windowWidth, int windowHeight, const PixelRect& kept) {
    Display* display = static_cast<Display*>(display_);
    const GC gc = static_cast<GC>(gc_);
    auto fill = [&](int x, int y, int w, int h) {
        // A negative size would turn into a huge unsigned one; it comes up when kept reaches past
        // the window's edge.
        if (w > 0 && h > 0) XFillRectangle(display, window_, gc, x, y, unsigned(w), unsigned(h));
    };
    if (kept.empty()) return fill(0, 0, windowWidth, windowHeight);
    // Top and bottom take the full width, the sides only the height of kept, so no pixel is filled
    // twice. For a window of 1000 x 800 and kept 800 x 700 at (100, 50), these are 50 rows above,
    // 50 below from 750, and 100 columns on either side.
    fill(0, 0, windowWidth, kept.y);
    fill(0, kept.bottom(), windowWidth, windowHeight - kept.bottom());
    fill(0, kept.y, kept.x, kept.h);
    fill(kept.right(), kept.y, windowWidth - kept.right(), kept.h);
}

void X11Picture::flush() { XFlush(static_cast<Display*>(display_)); }

}  // namespace platform::sdl
