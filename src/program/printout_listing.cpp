// The printed listing of a step program: framed 80-character lines.

#include "numbers/numbers.h"
#include "program/listing_frame.h"
#include "program/printout.h"
#include "program/step_texts.h"

using namespace listing_frame;

namespace {

void addLine(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

}  // namespace

std::string printoutListing(const StepProgram& p) {
    const std::string v(1, vertical);
    std::string out;
    addLine(out, "");
    addLine(out, fullLine(topLeft, topRight));
    addLine(out, v + titleText(p.name) + std::string(23, ' ') + v);
    addLine(out, ruleLine(teeRight, teeDown, teeLeft));
    addLine(out, v + stepHeading + v + conditionHeading + v + actionHeading + v);
    addLine(out, ruleLine(teeRight, cross, teeLeft));
    // The range is tested first, so step 100 is never read. If step 1 has no action, the header is
    // followed directly by the closing line.
    for (int n = 1; n <= 99 && p.step(n).actionKind != 0; ++n) {
        const Step& s = p.step(n);
        // The number format is 6 wide, like its column. Two blanks leave 33 of the 35 places for
        // each text, which must fill them for the lines to join up.
        addLine(out, v + numbers::formatNumber("  ##  ", static_cast<float>(n)) + v + "  " + printoutConditionText(s) +
                         v + "  " + printoutActionText(s) + v);
    }
    addLine(out, ruleLine(bottomLeft, teeUp, bottomRight));
    return out;
}
