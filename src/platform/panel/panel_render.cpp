#include "platform/panel/panel_render.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/panel/panel_canvas.h"

namespace platform::panel {

namespace {

const uint32_t black = egaColour(0), cyan = graphicsColour(1), magenta = graphicsColour(2), white = graphicsColour(3),
               grey = egaColour(7), darkGrey = egaColour(8), lightRed = egaColour(12), darkRed = egaColour(4),
               lightGreen = egaColour(10), yellow = egaColour(14);

// A byte as the program shows volts: value / 100 with two decimals.
std::string volts(int v) {
    char buf[16];
    // The padded remainder keeps the zero: 7 becomes "0.07 V" and 255 becomes "2.55 V".
    std::snprintf(buf, sizeof buf, "%d.%02d V", v / 100, v % 100);
    return buf;
}

void label(RgbImage& image, Piece piece, const char* text) {
    const PixelRect a = areaOf(piece);
    drawText(image, a.x, a.y, text, white);
}

// "name N" flush right in the piece: the name white, what it names yellow.
void namedValue(RgbImage& image, Piece piece, const std::string& name, const std::string& value, int glyphHeight) {
    const PixelRect a = areaOf(piece);
    drawTextRight(image, a.right(), a.y, value, yellow, glyphHeight);
    drawTextRight(image, a.right() - 8 * int(value.size() + 1), a.y, name, white, glyphHeight);
}

void byteValue(RgbImage& image, Piece piece, int v) { namedValue(image, piece, "waarde", std::to_string(v), 16); }
void voltsValue(RgbImage& image, Piece piece, int v) { namedValue(image, piece, "spanning", volts(v), 8); }

// Text centred on x, kept within the panel's margins.
void drawTextAround(RgbImage& image, int x, int y, const std::string& text, uint32_t colour) {
    const int w = 8 * int(text.size());
    drawText(image, std::clamp(x - w / 2, margin, width - margin - w), y, text, colour, 8);
}

// Under a lamp or a switch: its bit number, and under that the bit's weight.
void legend(RgbImage& image, const PixelRect& a, int bit) {
    const int x = bitColumnX(bit), y = a.bottom() - legendHeight;
    drawTextAround(image, x, y, std::to_string(bit), cyan);
    drawTextAround(image, x, y + 9, std::to_string(1 << bit), yellow);
}

// A lamp: lit, it is filled bright with a glint; dark, only its rim shows.
void drawLamp(RgbImage& image, int bit, bool on) {
    const PixelRect a = areaOf(Piece::Lamp, bit);
    const int cx = bitColumnX(bit), cy = a.y + 10;
    fillDisc(image, cx, cy, 10, on ? yellow : darkGrey);
    fillDisc(image, cx, cy, 8, on ? lightRed : black);
    if (on) fillDisc(image, cx - 3, cy - 3, 2, white);
    legend(image, a, bit);
}

// A switch: a slot with its knob up and marked 1 for on, down and marked 0
// for off, so that neither colour nor place alone tells it. A real card's
// inputs cannot be switched here: they show as green lamps.
void drawSwitch(RgbImage& image, int bit, bool on, bool editable) {
    const PixelRect a = areaOf(Piece::Switch, bit);
    const int cx = bitColumnX(bit);
    if (editable) {
        const PixelRect slot{cx - 7, a.y, 14, 26};
        frameRect(image, slot, grey);
        const PixelRect knob{cx - 6, on ? slot.y + 1 : slot.y + 13, 12, 12};
        fillRect(image, knob, on ? lightGreen : darkGrey);
        drawText(image, knob.x + 2, knob.y + 2, on ? "1" : "0", on ? black : grey, 8);
    } else {
        fillDisc(image, cx, a.y + 12, 10, on ? yellow : darkGrey);
        fillDisc(image, cx, a.y + 12, 8, on ? lightGreen : black);
    }
    legend(image, a, bit);
}

// The slider's track and knob, and under it the scale: marks at the values
// the scale names, the values, and the volts they give.
void drawSlider(RgbImage& image, int value, bool editable) {
    const PixelRect track = sliderTrack;
    const int mid = track.y + track.h / 2;
    fillRect(image, {track.x, mid - 1, track.w, 3}, darkGrey);
    fillRect(image, {track.x, mid - 1, knobX(value) - track.x, 3}, cyan);
    const PixelRect scale = areaOf(Piece::SliderScale);
    for (const int v : scaleValues) {
        const int x = knobX(v) + knobWidth / 2;
        fillRect(image, {x, mid + 4, 1, 3}, grey);
        drawTextAround(image, x, scale.y + 1, std::to_string(v), grey);
        drawTextAround(image, x, scale.y + 10, v == 0 ? std::string("0 V") : volts(v).substr(0, 4), cyan);
    }
    const PixelRect knob{knobX(value), track.y + 1, knobWidth, 16};
    fillRect(image, knob, editable ? white : grey);
    frameRect(image, knob, cyan);
}

void drawCard(RgbImage& image, const CardPanel& card) {
    const PixelRect title = areaOf(Piece::Title);
    fillRect(image, title, magenta);
    drawText(image, title.x + margin, title.y + 1, card.inputsEditable ? "VIRTUELE KAART" : "INTERFACEKAART", black);
    drawTextRight(image, title.right() - margin, title.y + 5, "F12 VERBERGT", black, 8);
    const PixelRect ports = areaOf(Piece::Ports);
    if (!card.fault.empty()) {
        fillRect(image, ports, lightRed);
        drawText(image, ports.x + margin, ports.y + 2, card.fault.substr(0, size_t(ports.w / 8 - 2)), white, 8);
    } else {
        const std::string addresses = card.digitalPort || card.analogPort
                                          ? "POORTEN " + std::to_string(card.digitalPort) + " EN " +
                                                std::to_string(card.analogPort)
                                          : std::string("POORTEN: NOG NIET GEBRUIKT");
        drawText(image, ports.x + margin, ports.y + 2, addresses, cyan, 8);
    }

    label(image, Piece::OutputsLabel, "DIGITAAL UIT");
    byteValue(image, Piece::OutputsValue, card.digitalOut);
    for (int bit = 0; bit < 8; ++bit) drawLamp(image, bit, card.digitalOut >> bit & 1);

    label(image, Piece::InputsLabel, "DIGITAAL IN");
    byteValue(image, Piece::InputsValue, card.digitalIn);
    for (int bit = 0; bit < 8; ++bit) drawSwitch(image, bit, card.digitalIn >> bit & 1, card.inputsEditable);

    label(image, Piece::AnalogInLabel, "ANALOOG IN");
    byteValue(image, Piece::AnalogInValue, card.analogIn);
    voltsValue(image, Piece::AnalogInVolts, card.analogIn);
    drawSlider(image, card.analogIn, card.inputsEditable);

    label(image, Piece::AnalogOutLabel, "ANALOOG UIT");
    byteValue(image, Piece::AnalogOutValue, card.analogOut);
    voltsValue(image, Piece::AnalogOutVolts, card.analogOut);
    const PixelRect meter = areaOf(Piece::Meter);
    frameRect(image, meter, grey);
    fillRect(image, {meter.x + 2, meter.y + 2, (meter.w - 4) * card.analogOut / 255, meter.h - 4}, magenta);
}

void drawLpt(RgbImage& image, const LptPanel& lpt) {
    label(image, Piece::LptLabel, "PRINTERPOORT");
    const PixelRect button = areaOf(Piece::LptButton);
    // Pressed in while a click holds it busy.
    fillRect(image, button, lpt.forcedBusy ? darkRed : black);
    frameRect(image, button, cyan);
    const char* status = lpt.ready ? "GEREED" : "BEZET";
    const int textW = 8 * int(std::char_traits<char>::length(status));
    drawText(image, button.x + (button.w - textW) / 2, button.y + 2, status,
             lpt.forcedBusy ? white
             : lpt.ready    ? lightGreen
                            : lightRed);

    const PixelRect lines = areaOf(Piece::LptLines);
    const size_t first = lpt.lines.size() > lptLinesShown ? lpt.lines.size() - lptLinesShown : 0;
    const size_t columns = size_t(lines.w / 8);
    for (size_t i = first; i < lpt.lines.size(); ++i)
        drawText(image, lines.x, lines.y + int(i - first) * lptLineHeight, lpt.lines[i].substr(0, columns), grey, 8);
}

// The edge towards the screen, over everything.
constexpr PixelRect edge{0, 0, 1, height};

void drawPicture(RgbImage& image, const PanelPicture& p) {
    fillRect(image, p.area, black);
    if (p.draw) p.draw(image, p.area);
    fillRect(image, edge.meet(p.area), darkGrey);
}

bool covers(const PixelRect& outer, const PixelRect& inner) { return outer.meet(inner) == inner; }

// Draws the picture again over what it drew before, as it keeps it.
std::vector<PixelRect> drawPictureAgain(RgbImage& image, const PanelPicture& p, std::any& kept) {
    std::vector<PixelRect> changed = p.drawAgain(image, p.area, kept);
    fillRect(image, edge.meet(p.area), darkGrey);
    return changed;
}

}  // namespace

RgbImage renderPanel(const PanelState& state, const std::vector<PanelPicture>& pictures) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * height, black);
    drawCard(image, state.card);
    drawLpt(image, state.lpt);
    for (const PanelPicture& p : pictures)
        if (!p.shown || p.shown()) drawPicture(image, p);
    fillRect(image, edge, darkGrey);
    return image;
}

std::vector<uint64_t> pictureVersions(const std::vector<PanelPicture>& pictures) {
    std::vector<uint64_t> v;
    // A hidden picture's version is not asked: it may move with the clock.
    for (const PanelPicture& p : pictures) {
        const bool shown = !p.shown || p.shown();
        v.push_back(shown ? 1 : 0);
        v.push_back(shown && p.version ? p.version() : 0);
    }
    return v;
}

std::optional<std::vector<PixelRect>> redrawPictures(RgbImage& image, const std::vector<PanelPicture>& pictures,
                                                     const std::vector<uint64_t>& versionsBefore,
                                                     std::vector<std::any>* kept) {
    const std::vector<uint64_t> versions = pictureVersions(pictures);
    if (versions.size() != versionsBefore.size() || image.width != width || image.height != height) return std::nullopt;
    std::vector<bool> shown(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (versions[2 * i] != versionsBefore[2 * i]) return std::nullopt;
        shown[i] = versions[2 * i] != 0;
    }
    std::vector<size_t> redrawn;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!shown[i] || versions[2 * i + 1] == versionsBefore[2 * i + 1]) continue;
        // The pictures before it lie under it anyway; one after it that
        // covers it whole hides it, one that covers a part of it would come
        // out under it.
        const PixelRect& area = pictures[i].area;
        bool hidden = false;
        for (size_t j = i + 1; j < pictures.size() && !hidden; ++j) {
            if (!shown[j] || pictures[j].area.meet(area).empty()) continue;
            if (!covers(pictures[j].area, area)) return std::nullopt;
            hidden = true;
        }
        if (!hidden) redrawn.push_back(i);
    }
    std::vector<PixelRect> drawn;
    if (kept) kept->resize(pictures.size());
    for (size_t i : redrawn) {
        if (kept && pictures[i].drawAgain) {
            for (const PixelRect& r : drawPictureAgain(image, pictures[i], (*kept)[i])) drawn.push_back(r);
            continue;
        }
        drawPicture(image, pictures[i]);
        drawn.push_back(pictures[i].area.meet({0, 0, width, height}));
    }
    return drawn;
}

}  // namespace platform::panel
