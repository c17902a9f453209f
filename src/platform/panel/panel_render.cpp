#include "platform/panel/panel_render.h"

#include <cstdio>
#include <string>

#include "platform/panel/panel_canvas.h"

namespace platform::panel {

namespace {

const uint32_t black = egaColour(0), cyan = graphicsColour(1), magenta = graphicsColour(2),
               white = graphicsColour(3), grey = egaColour(7), darkGrey = egaColour(8),
               lightRed = egaColour(12), darkRed = egaColour(4), lightGreen = egaColour(10),
               yellow = egaColour(14);

std::string number(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%3d", v);
    return buf;
}

// A byte as the program shows volts: value / 100 with two decimals.
std::string volts(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d.%02d V", v / 100, v % 100);
    return buf;
}

void label(RgbImage& image, Piece piece, const char* text) {
    const PixelRect a = areaOf(piece);
    drawText(image, a.x, a.y, text, white);
}

void value(RgbImage& image, Piece piece, const std::string& text) {
    const PixelRect a = areaOf(piece);
    drawTextRight(image, a.right(), a.y, text, yellow);
}

void bitNumber(RgbImage& image, const PixelRect& a, int bit) {
    drawText(image, a.x + a.w / 2 - 4, a.bottom() - 8, std::string(1, char('0' + bit)), cyan, 8);
}

void drawLamp(RgbImage& image, int bit, bool on) {
    const PixelRect a = areaOf(Piece::Lamp, bit);
    const int cx = bitColumnX(bit), cy = a.y + 12;
    fillDisc(image, cx, cy, 10, on ? yellow : darkGrey);
    fillDisc(image, cx, cy, 8, on ? lightRed : black);
    if (on) fillDisc(image, cx - 3, cy - 3, 2, white);  // the glint of a lit lamp
    bitNumber(image, a, bit);
}

// A switch: a slot with its knob up for on, down for off. A real card's
// inputs cannot be switched here: they show as green lamps.
void drawSwitch(RgbImage& image, int bit, bool on, bool editable) {
    const PixelRect a = areaOf(Piece::Switch, bit);
    const int cx = bitColumnX(bit);
    if (editable) {
        const PixelRect slot{cx - 7, a.y + 2, 14, 28};
        frameRect(image, slot, grey);
        fillRect(image, {cx - 5, on ? slot.y + 2 : slot.y + 14, 10, 12}, on ? lightGreen : darkGrey);
    } else {
        fillDisc(image, cx, a.y + 16, 10, on ? yellow : darkGrey);
        fillDisc(image, cx, a.y + 16, 8, on ? lightGreen : black);
    }
    bitNumber(image, a, bit);
}

void drawCard(RgbImage& image, const CardPanel& card) {
    const PixelRect title = areaOf(Piece::Title);
    fillRect(image, title, magenta);
    drawText(image, title.x + 8, title.y + 2, card.inputsEditable ? "VIRTUELE KAART" : "INTERFACEKAART", black);
    drawTextRight(image, title.right() - 8, title.y + 6, "F12 VERBERGT", black, 8);
    const PixelRect ports = areaOf(Piece::Ports);
    if (!card.fault.empty()) {
        fillRect(image, ports, lightRed);
        drawText(image, ports.x + 8, ports.y + 2, card.fault.substr(0, size_t(ports.w / 8 - 2)), white, 8);
    } else {
        const std::string addresses =
            card.digitalPort || card.analogPort
                ? "POORTEN " + std::to_string(card.digitalPort) + " EN " + std::to_string(card.analogPort)
                : std::string("POORTEN: NOG NIET GEBRUIKT");
        drawText(image, ports.x + 8, ports.y + 3, addresses, cyan, 8);
    }

    label(image, Piece::OutputsLabel, "DIGITAAL UIT");
    value(image, Piece::OutputsValue, number(card.digitalOut));
    for (int bit = 0; bit < 8; ++bit) drawLamp(image, bit, card.digitalOut >> bit & 1);

    label(image, Piece::InputsLabel, "DIGITAAL IN");
    value(image, Piece::InputsValue, number(card.digitalIn));
    for (int bit = 0; bit < 8; ++bit) drawSwitch(image, bit, card.digitalIn >> bit & 1, card.inputsEditable);

    label(image, Piece::AnalogInLabel, "ANALOOG IN");
    value(image, Piece::AnalogInValue, number(card.analogIn) + " " + volts(card.analogIn));
    const PixelRect track = sliderTrack;
    const int mid = track.y + track.h / 2;
    fillRect(image, {track.x, mid - 1, track.w, 3}, darkGrey);
    fillRect(image, {track.x, mid - 1, knobX(card.analogIn) - track.x, 3}, cyan);
    for (int v = 0; v <= 255; v += 51) fillRect(image, {knobX(v) + knobWidth / 2, mid + 4, 1, 3}, grey);
    const PixelRect knob{knobX(card.analogIn), track.y + 2, knobWidth, 16};
    fillRect(image, knob, card.inputsEditable ? white : grey);
    frameRect(image, knob, cyan);

    label(image, Piece::AnalogOutLabel, "ANALOOG UIT");
    value(image, Piece::AnalogOutValue, number(card.analogOut) + " " + volts(card.analogOut));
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
    drawText(image, button.x + (button.w - textW) / 2, button.y + 3, status,
             lpt.forcedBusy ? white : lpt.ready ? lightGreen : lightRed);

    const PixelRect lines = areaOf(Piece::LptLines);
    const size_t first = lpt.lines.size() > lptLinesShown ? lpt.lines.size() - lptLinesShown : 0;
    const size_t columns = size_t(lines.w / 8);
    for (size_t i = first; i < lpt.lines.size(); ++i)
        drawText(image, lines.x, lines.y + int(i - first) * lptLineHeight, lpt.lines[i].substr(0, columns), grey, 8);
}

}  // namespace

RgbImage renderPanel(const PanelState& state, const std::vector<PanelPicture>& pictures) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * height, black);
    drawCard(image, state.card);
    drawLpt(image, state.lpt);
    for (const PanelPicture& p : pictures) {
        if (p.shown && !p.shown()) continue;
        fillRect(image, p.area, black);
        if (p.draw) p.draw(image, p.area);
    }
    // The edge towards the screen.
    fillRect(image, {0, 0, 1, height}, darkGrey);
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

}  // namespace platform::panel
