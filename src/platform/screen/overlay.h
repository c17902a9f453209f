#pragma once
// A notice or a question that the host lays over the screen: a framed box in
// the middle of the screen, drawn in the screen mode's own font and colours,
// so that it looks like the program's own boxes. The program's screens never
// see it: it is not in the framebuffer, only in the picture shown of it (the
// window, the headless screenshots). Drawing is a pure function of the
// Overlay record and the mode, so every backend draws the same picture.
//
// How to use it (from the host side: a backend, a device, main):
//
//   host.setOverlay({{"Het bord is losgekoppeld."}, {"Verder"}, 0},
//                   [](int choice) { ... });   // Enter, a click or a letter
//   host.setOverlay({});                        // away again, unanswered
//
// While an overlay with choices is shown, the window gives its keys and clicks
// to it (overlayKey, overlayChoiceAt) and not to the program, which runs on
// underneath; one without choices is a notice that takes no input.

#include <string>
#include <vector>

#include "platform/screen/framebuffer.h"
#include "platform/screen/pixel_rect.h"
#include "platform/screen/render.h"

namespace platform {

struct Overlay {
    // The text, one line each, UTF-8 in characters of code page 437; longer
    // lines than the screen holds are cut. None: nothing is shown.
    std::vector<std::string> lines;
    // The answers, side by side under the text; the first letter of each
    // chooses it too. None: a notice.
    std::vector<std::string> choices;
    int selected = 0;  // the answer Enter gives, shown inverted
    bool shown() const { return !lines.empty(); }
    bool operator==(const Overlay&) const = default;
};

// Where the box and its answers lie, in the mode's pixels.
struct OverlayLayout {
    PixelRect box;
    std::vector<PixelRect> choices;
};
OverlayLayout overlayLayout(const Framebuffer& fb, const Overlay& overlay);

// Draws the overlay over `picture`, the framebuffer rendered at its own size.
void drawOverlay(RgbImage& picture, const Framebuffer& fb, const Overlay& overlay);

// The answer at (x, y) in the mode's pixels, or -1.
int overlayChoiceAt(const Framebuffer& fb, const Overlay& overlay, int x, int y);

// A key given to a question: the selection moves (Left, Right, Tab), or an
// answer is made (Enter and Space: the selected one; Escape: the last one,
// which is "back"; a letter: the answer it begins). The answer made, or -1.
enum class OverlayKey { Left, Right, Enter, Escape, Letter };
int overlayKey(Overlay& overlay, OverlayKey key, char letter = 0);

}  // namespace platform
