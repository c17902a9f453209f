/*
 * Builds a class page in which every drawn run shares one set of glyph symbols. reportHtml walks
 * the results once, filling the table and the sections side by side; for each run with a trace it
 * calls diagramSvg, then passes the SVG text through inlineSvg. One GlyphTable lives through that
 * whole walk and gathers the symbols, so the defs can be written only after the last diagram is
 * done. diagramSvg has cairo write into a string and marks the misses from left to right, because
 * markMiss carries the end of the last label forward. A cairo failure travels up as an empty
 * optional with `error` set.
 */
#include "platform/grade/report.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/host/trace.h"
#include "platform/timeline/draw.h"

namespace grade {

namespace {

// Cairo calls this with piece after piece of the document, so it appends; `closure` is the string
// given when the surface was made.
cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The moment or span an expectation of the outputs names, over the lanes,
// and outlined on the lane of its port, with "line N" above it. Marked from
// left to right, each label starts past the one before (`labelEnd`): on a
// long run misses seconds apart lie a few pixels apart.
void markMiss(cairo_t* cr, const timeline::Layout& l, const timeline::Timeline& tl, const platform::ScriptItem& e,
              double& labelEnd) {
    using Kind = timeline::Lane::Kind;
    if (l.lanes.empty()) return;
    // An expectation outside the drawn time is pinned to the nearer edge, so its mark still falls
    // within the lanes.
    const double from = std::clamp(e.seconds, l.from, l.to), to = std::clamp(e.until, l.from, l.to);
    double x0 = l.x(from), x1 = l.x(to);
    // From x0 = 100 and x1 = 101 the middle is 100.5 and the bar runs from 99 to 102.
    if (x1 - x0 < 3) {  // a moment: a bar three pixels wide around it
        const double mid = (x0 + x1) / 2;
        x0 = mid - 1.5;
        x1 = mid + 1.5;
    }
    const double top = l.lanes.front().top, bottom = l.axisTop;
    cairo_set_source_rgba(cr, 0.85, 0.1, 0.1, 0.10);
    cairo_rectangle(cr, x0, top, x1 - x0, bottom - top);
    cairo_fill(cr);
    // Only the digital and the analog port have a lane to outline; a miss on another port gets
    // just the shading and the label.
    const timeline::Lane* lane = e.a == tl.ports.digital  ? l.find(Kind::Byte, false)
                                 : e.a == tl.ports.analog ? l.find(Kind::Analog, false)
                                                          : nullptr;
    if (lane) {
        cairo_set_source_rgba(cr, 0.85, 0.1, 0.1, 0.35);
        cairo_rectangle(cr, x0, lane->top + 1, x1 - x0, lane->height - 2);
        // The path is kept after the fill because the stroke below draws its outline from it.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.75, 0.05, 0.05);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0.75, 0.05, 0.05);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 10);
    const std::string label = "\u2717 line " + std::to_string(e.line) + ": " + std::to_string(e.b);
    cairo_text_extents_t size;
    cairo_text_extents(cr, label.c_str(), &size);
    // The label is pulled left to end at the right edge, but labelEnd wins over the edge. With
    // right 980, a width of 60 and x0 = 950 it goes to 920; if the label before reaches to 930, it
    // goes to 930.
    const double x = std::max(std::min(x0, l.right - size.x_advance), labelEnd);
    cairo_move_to(cr, x, top - 4);
    cairo_show_text(cr, label.c_str());
    labelEnd = x + size.x_advance + 6;
}

// Works one character at a time, so the & of an entity just written is not escaped again: a<b & c
// becomes a&lt;b &amp; c. Single quotes stay as they are, so attributes that take the result need
// double quotes.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Numbers with more than two decimals cut to two (cairo writes six).
std::string shortNumbers(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // A digit after a letter, digit, dot, underscore or # belongs to a name or a colour, not a
        // number. This keeps the digits of x1, glyph0 and #102030 as they are.
        const bool startsNumber = std::isdigit(static_cast<unsigned char>(s[i])) &&
                                  (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '.' ||
                                               s[i - 1] == '_' || s[i - 1] == '#'));
        if (!startsNumber) {
            out += s[i++];
            continue;
        }
        size_t j = i;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        size_t k = j;
        if (k < s.size() && s[k] == '.')
            while (++k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
            }
        // k - j counts the dot and the decimals: 3 for 12.34, 4 for 12.345, 0 for a whole number.
        if (k - j <= 3) {  // at most two decimals already
            out.append(s.substr(i, k - i));
            i = k;
            continue;
        }
        // The minus sign is not part of the digits scanned here; an earlier pass has already
        // copied it to `out`.
        const bool negative = !out.empty() && out.back() == '-';
        // 12.3456 becomes 1235 hundredths and is written as 12.35; 5.000001 becomes 500 and ends
        // as 5.
        long hundredths = std::lround(std::strtod(std::string(s.substr(i, k - i)).c_str(), nullptr) * 100);
        if (negative && hundredths == 0) out.pop_back();  // no "-0"
        char buf[48];
        std::snprintf(buf, sizeof buf, "%ld.%02ld", hundredths / 100, hundredths % 100);
        // The text has a dot at this point, so stripping zeros stops there at the latest: 100.00
        // turns into 100, not 1.
        std::string n = buf;
        while (n.back() == '0') n.pop_back();
        if (n.back() == '.') n.pop_back();
        out += n;
        i = k;
    }
    return out;
}

// The value of attribute `name` in the tag that starts at `tag`.
std::string attribute(std::string_view tag, std::string_view name) {
    // The space in front keeps a longer attribute name that ends in `name` from matching. The
    // first match in the text passed counts, and a missing attribute gives an empty string.
    const std::string lead = " " + std::string(name) + "=\"";
    const size_t at = tag.find(lead);
    if (at == std::string_view::npos) return "";
    const size_t start = at + lead.size();
    return std::string(tag.substr(start, tag.find('"', start) - start));
}

}  // namespace

std::optional<std::string> diagramSvg(const Result& r, const platform::Script& task, double width, std::string& error) {
    const auto reading = platform::readTrace(r.trace);
    auto tl = timeline::buildTimeline(reading.events, timeline::guessPorts(reading.events), r.name);
    timeline::View view;
    view.width = width;
    const timeline::Layout layout = timeline::layoutFor(tl, view);
    // The stream callback writes into this string until the surface is finished, so it has to
    // outlive the surface.
    std::string bytes;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(collect, &bytes, layout.width, layout.height);
    cairo_t* cr = cairo_create(surface);
    timeline::drawTimeline(cr, tl, layout);
    // Misses without a line, or whose line yields no expectation, are left out of the drawing; the
    // page still lists their messages.
    std::vector<const platform::ScriptItem*> missed;
    for (const Miss& m : r.misses)
        if (m.line)
            if (const auto* e = expectationAt(task, *m.line)) missed.push_back(e);
    // markMiss needs its calls in order of start time, since each label is pushed past the one
    // before. Misses that start together keep the order they have in the result.
    std::stable_sort(missed.begin(), missed.end(), [](auto* a, auto* b) { return a->seconds < b->seconds; });
    double labelEnd = 0;
    for (const auto* e : missed) markMiss(cr, layout, tl, *e, labelEnd);
    // The context's status has to be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing makes cairo write out the rest of the document. Only then is `bytes` complete, and
    // only then does the surface's status cover the writing too.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo: ") + cairo_status_to_string(status);
        return std::nullopt;
    }
    return bytes;
}

std::string inlineSvg(const std::string& svgText, const std::string& prefix, GlyphTable& glyphs) {
    // Rounding comes first, so glyphs that differ only in later decimals turn into the same text
    // and can be shared.
    const std::string svg = shortNumbers(svgText);
    // Drops whatever precedes the <svg> tag; text without such a tag gives an empty body.
    std::string body = svg.substr(std::min(svg.find("<svg"), svg.size()));
    // The glyphs: each symbol once for the page, found again by its drawing.
    std::map<std::string, std::string> renamed;  // old id -> page id
    // Each pass erases the symbol it handled, so searching from the start again finds the next one
    // and the loop ends. A symbol without a closing tag stops it and stays in place.
    for (size_t at; (at = body.find("<symbol")) != std::string::npos;) {
        const size_t end = body.find("</symbol>", at);
        if (end == std::string::npos) break;
        // 9 is the length of the closing </symbol> tag.
        const std::string block = body.substr(at, end + 9 - at);
        const std::string id = attribute(block, "id");
        const size_t idAt = block.find(" id=\"");
        // The symbol with its id attribute cut out, which is what makes equal glyphs of two
        // documents compare equal. 5 is the length of the id attribute's opening, from the space
        // to the quote.
        const std::string drawing = block.substr(0, idAt) + block.substr(block.find('"', idAt + 5) + 1);
        // Looking up a new drawing creates an empty entry, so an empty id means this glyph has not
        // been seen on the page.
        std::string& pageId = glyphs.byDrawing[drawing];
        if (pageId.empty()) {
            pageId = "glyph-" + std::to_string(glyphs.symbols.size());
            // The text in front of the id was not changed by the cut, so idAt is also the right
            // place in `drawing` to put the page id in.
            glyphs.symbols.push_back(drawing.substr(0, idAt) + " id=\"" + pageId + "\"" + drawing.substr(idAt));
        }
        renamed[id] = pageId;
        body.erase(at, end + 9 - at);
    }
    // Every other id made the document's own, and the references with it.
    std::string out;
    out.reserve(body.size() + 1024);
    for (size_t i = 0; i < body.size();) {
        size_t nameStart = std::string::npos;
        // The first form defines an id, the other two refer to one. All must be rewritten alike,
        // or references would point at nothing or into another pupil's diagram.
        for (const char* lead : {" id=\"", "href=\"#", "url(#"}) {
            if (body.compare(i, std::char_traits<char>::length(lead), lead) == 0) {
                nameStart = i + std::char_traits<char>::length(lead);
                break;
            }
        }
        if (nameStart == std::string::npos) {
            out += body[i++];
            continue;
        }
        size_t nameEnd = nameStart;
        while (nameEnd < body.size() && body[nameEnd] != '"' && body[nameEnd] != ')') ++nameEnd;
        const std::string name = body.substr(nameStart, nameEnd - nameStart);
        out.append(body, i, nameStart - i);
        const auto glyph = renamed.find(name);
        // With the prefix p3-, url(#clip0) becomes url(#p3-clip0), while a reference to a moved
        // symbol gets its page id, such as glyph-0, without the prefix.
        out += glyph != renamed.end() ? glyph->second : prefix + name;
        // Goes on at the closing quote or bracket, which the next pass copies as an ordinary
        // character.
        i = nameEnd;
    }
    return out;
}

std::optional<std::string> reportHtml(const std::string& taskName, const platform::Script& task,
                                      const std::vector<Result>& results, std::string& error) {
    size_t passed = 0;
    for (const Result& r : results) passed += r.outcome == Outcome::Passed;
    auto verdict = [](const Result& r) -> std::string {
        switch (r.outcome) {
        case Outcome::Passed: return "passed";
        case Outcome::Missed: return r.misses.size() == 1 ? "missed 1" : "missed " + std::to_string(r.misses.size());
        case Outcome::Cut: return "cut off";
        case Outcome::NotGraded: break;
        }
        return "not graded";
    };
    // The names returned here must match the selectors in the style sheet below. A run that was
    // cut off shares the colour of a missed one.
    auto cssClass = [](const Result& r) {
        return r.outcome == Outcome::Passed ? "passed" : r.outcome == Outcome::NotGraded ? "error" : "missed";
    };
    // A dash stands for the length when there is no trace or the run was not graded; otherwise
    // 12.5 shows as 12.500 s.
    auto length = [](const Result& r) {
        if (r.trace.empty() || r.outcome == Outcome::NotGraded) return std::string("\u2013");
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f s", r.length);
        return std::string(buf);
    };

    std::string table, sections;
    GlyphTable glyphs;
    for (size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        // Numbered by position, so two pupils of the same name still get separate link targets and
        // separate SVG ids.
        const std::string id = "p" + std::to_string(i + 1);
        // Built once and used twice, in the table row and in the pupil's section.
        std::string misses;
        for (const Miss& m : r.misses) misses += "<li>" + escaped(m.message) + "</li>";
        if (!misses.empty()) misses = "<ul>" + misses + "</ul>";
        table += "<tr class=\"" + std::string(cssClass(r)) + "\"><td><a href=\"#" + id + "\">" + escaped(r.name) +
                 "</a></td><td><b>" + verdict(r) + "</b>" + misses + "</td><td class=\"num\">" + length(r) +
                 "</td></tr>\n";
        sections += "<section id=\"" + id + "\" class=\"" + cssClass(r) + "\"><h2>" + escaped(r.name) + " \u2014 " +
                    verdict(r) + "</h2>\n" + misses + "\n";
        // A run that could not be made has nothing to draw.
        if (!r.trace.empty() && r.outcome != Outcome::NotGraded) {
            const auto svg = diagramSvg(r, task, 1000, error);
            // One diagram that cannot be drawn gives up the whole page; diagramSvg has already set
            // `error`.
            if (!svg) return std::nullopt;
            sections += "<div class=\"diagram\">" + inlineSvg(*svg, id + "-", glyphs) + "</div>\n";
        }
        sections += "</section>\n";
    }
    // inlineSvg took the symbols out of the diagrams, so the page has to carry them itself or the
    // text in the diagrams would vanish.
    std::string defs;
    for (const std::string& s : glyphs.symbols) defs += s + "\n";

    const std::string title = "VARMOLT \u00B7 " + escaped(taskName);
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
           "</title>\n<style>\n"
           "body{font-family:'DejaVu Sans',sans-serif;margin:2em;color:#222}\n"
           "table{border-collapse:collapse;margin-bottom:2em}\n"
           "th,td{border:1px solid #ccc;padding:.3em .6em;text-align:left;vertical-align:top}\n"
           "td.num{text-align:right;white-space:nowrap}\n"
           "td ul,section ul{margin:.2em 0;padding-left:1.2em;font-size:.9em}\n"
           "tr.passed b,section.passed h2{color:#186a2c}\n"
           "tr.missed b,section.missed h2{color:#b01010}\n"
           "tr.error b,section.error h2{color:#8a5a00}\n"
           "section{margin:2em 0}\n"
           ".diagram svg{max-width:100%;height:auto}\n"
           "</style>\n</head>\n<body>\n"
           "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>\n" +
           defs + "</defs></svg>\n<h1>" + title + "</h1>\n<p>" + std::to_string(passed) + " of " +
           std::to_string(results.size()) + " passed.</p>\n" +
           "<table>\n<thead><tr><th>Pupil</th><th>Result</th><th>Length</th></tr></thead>\n<tbody>\n" + table +
           "</tbody>\n</table>\n" + sections + "</body>\n</html>\n";
}

}  // namespace grade
