/*
 * Turns a file error into a short Dutch reason and shows it in a notice of two boxes, then waits
 * for the user. The notice saves nothing of the screen it covers, so whoever calls it has to
 * redraw.
 */
#include "disk/file_error_notice.h"

#include <array>

#include "display/display.h"
#include "platform/text/visible_text.h"
#include "ui/notices.h"
#include "ui/pointer.h"
#include "ui/world.h"

namespace {

using display::End;
using platform::FileFault;

constexpr int column = 4;

struct FaultText {
    FileFault fault;
    const char* text;
};
// BadContent has no row because its text needs the line number; faultText builds that one before
// it searches here.
constexpr std::array<FaultText, 10> faultTexts = {{
    {FileFault::NotFound, "Het bestand is niet gevonden."},
    {FileFault::NoDisk, "Geen disk in de drive."},
    {FileFault::ReadOnly, "De disk is alleen-lezen."},
    {FileFault::NoAccess, "Geen toegang tot het bestand."},
    {FileFault::DiskFull, "De disk is vol."},
    {FileFault::NotAFile, "Dit is geen bestand."},
    {FileFault::TooLarge, "Het bestand is te groot."},
    {FileFault::BadName, "Dit is geen geldige naam."},
    {FileFault::Exists, "Deze naam komt al op de disk voor."},
    {FileFault::System, "De disk meldt een fout."},
}};

}  // namespace

std::string faultText(const platform::FileError& error) {
    if (error.fault == FileFault::BadContent)
        return "Geen programma: fout in regel " + std::to_string(error.line) + ".";
    for (const FaultText& f : faultTexts)
        if (f.fault == error.fault) return f.text;
    // Reached by a fault without a row in the table, so a newly added one still gets a reason.
    return "De disk meldt een fout.";
}

void fileErrorNotice(World& w, const std::string& title, const platform::FileError& error) {
    // This goes out before the wait below, so the full detail can be read while the notice is
    // still up.
    platform::sayOnStderr(error.detail);
    display::Display& d = w.display;
    display::fillBox(d, 4, 25, 316, 180, 1);
    display::fillBox(d, 15, 50, 307, 140, 0);
    display::fillBox(d, 15, 148, 307, 170, 0);
    // Rows 8 to 16 lie in the upper box (y 50 to 140), row 20 in the lower
    // one (y 148 to 170); a text row is 8 pixels high.
    display::printAt(d, 8, column, title, End::Stay);
    // The label takes 10 characters; with 24 of the name, text from column 4 ends at column 37.
    display::printAt(d, 10, column, "Bestand : " + platform::screenMessage(platform::visibleText(error.file, 24)),
                     End::Stay);
    display::printAt(d, 12, column, faultText(error), End::Stay);
    display::printAt(d, 14, column, "Het programma in het geheugen", End::Stay);
    display::printAt(d, 16, column, "blijft zoals het was.", End::Stay);
    display::printAt(d, 20, column, "Druk spatie.", End::Stay);
    attentionTones(w);
    waitForSelection(w);
}
