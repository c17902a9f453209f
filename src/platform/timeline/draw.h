#pragma once
// Drawing the timing diagram with cairo, as SVG, PNG or PDF.

#include <cairo.h>

#include <optional>
#include <string>

#include "platform/timeline/layout.h"

namespace timeline {

// Draws on `cr` in the layout's units (pixels, or points), from (0, 0).
void drawTimeline(cairo_t* cr, const Timeline& timeline, const Layout& layout);

enum class Format { Svg, Png, Pdf, Csv };

// By the file's extension (any case); nothing for another one.
std::optional<Format> formatOf(const std::string& path);

// The bytes of the diagram's file (SVG, PNG or PDF); nothing, with `error`
// set, when cairo cannot make it.
std::optional<std::string> renderDiagram(const Timeline& timeline, const Layout& layout, Format format,
                                         std::string& error);

}  // namespace timeline
