/*
 * Builds the words for one step's condition or action, for either the overview or the printout.
 * The public functions hand the step to a shared builder with one of two Wording tables, so what
 * differs between the lists sits in data. The builder picks its text by the step's kind, puts the
 * formatted numbers in and fits the result to the field's width last.
 */
#include "program/step_texts.h"

#include "model/step_rules.h"
#include "numbers/numbers.h"

namespace {

// What the overview and the printout write differently.
struct Wording {
    bool singularUpToOneSecond;  // singular for every time up to 1.0 s, or only for 1.0 s
    const char* seconde;
    const char* seconden;
    // Makes the texts fill the field exactly: a digital text has 13 + 4 + 3 + 10 = 30 characters
    // before it, so a tail of 4 gives the overview's 34 and one of 3 the printout's 33.
    const char* patternTail;  // after the DIGIT and ANALOOG IN texts
    const char* toets;
    const char* vergelijk;
    bool vergelijkPattern;  // the counter value in "### ", or as a plain number
    const char* verhoogTail;
    size_t conditionWidth;
};

const Wording overviewWording{false,
                              " Seconde wachten.             ",
                              " Seconden wachten.            ",
                              "    ",
                              " Indrukken spatiebalk.            ",
                              " Als TELLER",
                              false,
                              "",
                              overviewConditionWidth};

const Wording printoutWording{true,
                              " Seconde wachten.            ",
                              " Seconden wachten.           ",
                              "   ",
                              " Indrukken spatiebalk.           ",
                              " Als TELLER ",
                              true,
                              "    ",
                              stepTextWidth};

// Texts built from values the system never writes could overrun the field
// and break the frame; every text is held to its width.
std::string fitted(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
}

// A kind as read from a file may be any number; only 1 to 10 have words.
std::string fmt(const char* pattern, float v) { return numbers::formatNumber(pattern, v); }

const char* digitWait(float m) {
    if (m == float(Wachten)) return "   Wachten";
    if (m == float(Ada)) return "   ADA    ";
    return "          ";
}

// The mode packs two choices: 0 to 2 reads Wachten, 3 to 5 reads ADA, and the place within the
// group picks the comparison in analogCompare. Mode 4 thus gives ADA with <=.
const char* analogWait(float m) {
    if (m >= 0 && m <= 2) return "    Wachten ";
    if (m >= 3 && m <= 5) return "    ADA     ";
    return "            ";
}

const char* analogCompare(float m) {
    if (m == 0 || m == 3) return " = ";
    if (m == 1 || m == 4) return " <=";
    if (m == 2 || m == 5) return " =>";
    return "   ";
}

std::string conditionText(const Step& s, const Wording& w) {
    const float v = s.conditionValue, m = s.conditionMode;
    std::string t;
    switch (kindOf(s.conditionKind)) {
    case Tijd: {
        // The value counts tenths of a second: 5 prints as 0.5, singular in the printout but
        // plural in the overview.
        const bool singular = w.singularUpToOneSecond ? v <= 10 : v == 10;
        t = fmt("##.#", v / 10) + (singular ? w.seconde : w.seconden);
        break;
    }
    case Digit:
        t = " Digitaal in ";
        // A value above 256 means OR and carries 500 on top of its number: 503 reads OR with 3,
        // plain 3 reads AND with 3.
        t += v > 256 ? " OR " + fmt("###", v - 500) : "AND " + fmt("###", v);
        t += digitWait(m);
        t += w.patternTail;
        break;
    case AnaloogIn: t = " Analoog in " + fmt("###", v) + analogWait(m) + analogCompare(m) + w.patternTail; break;
    case Toets: t = w.toets; break;
    case Vergelijk:
        t = w.vergelijk;
        t += w.vergelijkPattern ? fmt("### ", v) : numbers::numberText(v);
        // For this kind the mode field holds the step to jump to.
        t += "is, naar stap " + fmt("##", m) + ".";
        break;
    default: break;
    }
    return fitted(t, w.conditionWidth);
}

std::string actionText(const Step& s, const Wording& w) {
    const float a = s.actionValue;
    std::string t;
    switch (kindOf(s.actionKind)) {
    // The lead texts of these first three kinds are all 13 characters long, so their numbers start
    // in the same column.
    case GaNaar: t = "Ga naar stap " + fmt("##", a); break;
    case DigitaalUit: t = "Digitaal uit " + fmt("###", a); break;
    case AnaloogUit: t = "Analoog  uit " + fmt("###", a); break;
    case Verhoog:
        t = "Tell" + fmt("+##", s.counterIncrement) + "  Diguit" + fmt("+##", s.digitalIncrement) + "  Anauit" +
            fmt("+##", s.analogIncrement) + w.verhoogTail;
        break;
    case Robotarm: t = "Robotarmprogramma " + numbers::formatString("\\        \\", s.robotProgramName); break;
    default: break;
    }
    return fitted(t, stepTextWidth);
}

}  // namespace

std::string overviewConditionText(const Step& s) { return conditionText(s, overviewWording); }
std::string overviewActionText(const Step& s) { return actionText(s, overviewWording); }
std::string printoutConditionText(const Step& s) { return conditionText(s, printoutWording); }
std::string printoutActionText(const Step& s) { return actionText(s, printoutWording); }
