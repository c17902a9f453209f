#include "settings/settings_file.h"

#include <string>

#include <string_view>
#include "platform/text/visible_text.h"

#include "display/display.h"
#include "numbers/numbers.h"
#include "ui/world.h"

namespace {

const char* const settingsFile = "wuxbmodu.ini";

// The descriptive line before each value, in file order.
const char* const descriptions[8] = {
    "Lees en schrijf drive 1 = A: / 2 = C: / 3 = startdrive",
    "Attentiesignaal 0 = uit 1 = aan",
    "Mag er een andere drive gekozen worden? 0 = nee  1 = ja",
    "Aansturen tijdens het programmeren? 0 = nee 1 = ja",
    "Poortnummer analoog",
    "Poortnummer digitaal",
    "Hulp aanvraag met rechtermuistoets? 0 = nee 1 = ja",
    "Toegangscode voor het instellingen menu. max 8 letters.",
};

float* numberFields(Settings& s, int i) {
    float* const fields[7] = {&s.driveChoice, &s.attentionSignal, &s.driveChangeAllowed, &s.directOutput,
                              &s.analogPort,  &s.digitalPort,     &s.rightButtonHelp};
    return fields[i];
}

// Reads the items of a text file one at a time: an item ends at a comma or
// at the line end (CR LF, CR or LF), its leading blanks are dropped. A ^Z
// ends the file as it does on DOS.
struct ItemReader {
    std::string_view rest;

    bool next(std::string& item) {
        while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
        if (rest.empty() || rest[0] == '\x1A') return false;
        const size_t end = rest.find_first_of(",\r\n\x1A");
        item = std::string(rest.substr(0, end));
        if (end == std::string_view::npos) {
            rest = {};
        } else if (rest[end] == '\x1A') {
            rest = rest.substr(end);
        } else {
            const bool cr = rest[end] == '\r';
            rest.remove_prefix(end + 1);
            if (cr && !rest.empty() && rest[0] == '\n') rest.remove_prefix(1);
        }
        return true;
    }
};

}  // namespace

Settings parseSettings(std::string_view bytes, const std::string& shownName) {
    ItemReader in{bytes};
    Settings s;
    std::string text, value;
    for (int i = 0; i < 8; ++i) {
        if (!in.next(text) || !in.next(value)) throw platform::FatalError("Input past end of file: " + shownName);
        if (i < 7)
            *numberFields(s, i) = numbers::readNumber(value);
        else
            s.accessCode = value;
    }
    return s;
}

void readSettings(World& w) {
    platform::FileError error;
    const auto bytes = w.drives.readStart(settingsFile, error);
    if (!bytes) throw platform::FatalError(error.detail);
    w.settings = parseSettings(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                               "WUXBMODU.INI (" + w.drives.startHostPath(settingsFile).string() + ")");
}

bool settingsFixed(const World& w) { return w.drives.startFileFixed(settingsFile); }

// The file goes to the start directory whatever drive is current; the
// working drive is current afterwards.
void writeSettings(World& w) {
    std::string file;
    for (int i = 0; i < 8; ++i) {
        file += descriptions[i];
        file += "\r\n";
        file += i < 7 ? numbers::numberText(*numberFields(w.settings, i)) : w.settings.accessCode;
        file += "\r\n";
    }
    platform::FileError error;
    if (!w.drives.writeStart(settingsFile, file, error)) {
        // The settings stay in memory for this run; the old file is kept.
        platform::sayOnStderr(error.detail);
        display::printAt(w.display, 24, 1, "Schrijven mislukt: WUXBMODU.INI", display::End::Stay);
        display::pause(w.display, 2);
    }

    selectDriveOf(w, w.drive.workDrive);
}
