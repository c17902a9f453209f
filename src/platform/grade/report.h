#pragma once
// The class's report: one HTML page with a table of the class (each pupil's
// name, passed or the misses, and the run's length) and each pupil's timing
// diagram inline as SVG, the expectations it missed marked on it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/grade/grade.h"

namespace grade {

// The diagram of one pupil's run as an SVG document, the task's missed
// expectations of the outputs marked: the span (or moment) each one names
// shaded across the lanes and outlined on its port's lane, with its line.
// Nothing, and `error` set, when cairo cannot draw it.
std::optional<std::string> diagramSvg(const Result& result, const platform::Script& task, double width,
                                      std::string& error);

// The page. `taskName` heads it.
std::optional<std::string> reportHtml(const std::string& taskName, const platform::Script& task,
                                      const std::vector<Result>& results, std::string& error);

// For a page that holds several SVG documents: the document's ids (and the
// references to them) made its own by `prefix`, the glyphs cairo draws text
// with moved into `glyphs` once for the whole page (identical glyphs of
// several documents shared), numbers cut to two decimals. Returns the <svg>
// element without the XML declaration.
struct GlyphTable {
    std::vector<std::string> symbols;              // "<symbol id=... </symbol>", each once
    std::map<std::string, std::string> byDrawing;  // a symbol without its id -> its page id
};
std::string inlineSvg(const std::string& svg, const std::string& prefix, GlyphTable& glyphs);

}  // namespace grade
