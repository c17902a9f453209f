#pragma once
// The last seconds of a run that is going on, as a small timing diagram
// beside the screen: fed event by event from the trace, drawn into the
// window's picture of the card, and drawn again only when it would come out
// otherwise.

#include <any>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/panel/panel_picture.h"
#include "platform/screen/render.h"
#include "platform/timeline/layout.h"

namespace timeline {

struct LiveTimeline {
    Timeline timeline;
    double seconds = 10;  // how much of the run the picture shows
    uint64_t events = 0;  // taken so far
    double origin = 0;    // the start of the last run or simulation: the time axis counts from it
};

LiveTimeline startLive(const Ports& ports, double seconds);

// One more event of the run; what lies well before the picture's time is
// forgotten now and then, so that a run of a whole day costs no more.
void addLive(LiveTimeline& live, const platform::TraceEvent& event);

// The card's inputs as they are at `now`, read or not by the program: the
// input lanes show them from then on when they changed.
void seeInputs(LiveTimeline& live, double now, int digital, int analog);

// The moment the picture ends at: `now` while a step is current or the last
// event lies less than the picture's time back; after that it stands still a
// little after the last event, so that a finished run rests.
double liveEnd(const LiveTimeline& live, double now);

// The geometry of the picture at `now` for an area of w x h pixels, in the
// layout's units, and the scale that takes them to pixels. The picture moves
// on by three whole pixel columns at a time: its time is that of its last
// such step.
Layout liveLayout(const LiveTimeline& live, double now, int w, int h, double& scale);
// The same with x in pixel columns (Layout::column), as it is drawn.
Layout liveColumns(const LiveTimeline& live, double now, int w, int h, double& scale);

// Draws the picture at `now` into `image`, within x, y, w, h.
void drawLive(const LiveTimeline& live, double now, platform::RgbImage& image, int x, int y, int w, int h);
// Draws it again over the picture drawn there before, as `kept` tells of
// that one (nothing: drawn whole), and keeps what the next time needs: the
// columns that stayed are moved over, the rest drawn anew, so that it comes
// out as drawLive would draw it. The areas that changed, in image pixels.
std::vector<platform::PixelRect> drawLiveAgain(const LiveTimeline& live, double now, platform::RgbImage& image, int x,
                                               int y, int w, int h, std::any& kept);

// Changes whenever the picture at `now` would come out otherwise: a new
// event, or the time moved on by three of the `timePixels` its time axis spans.
uint64_t liveVersion(const LiveTimeline& live, double now, double timePixels);

// The live picture in the card panel beside the screen: over the whole
// panel while it is shown (a key shows and hides it).
struct LivePanel {
    LiveTimeline live = startLive({}, 10);
    bool shown = false;
};

// Its picture for the panel, of `width` x `height` panel pixels; `now` gives
// the clock.
platform::PanelPicture livePicture(const LivePanel& panel, int width, int height, std::function<double()> now);

}  // namespace timeline
