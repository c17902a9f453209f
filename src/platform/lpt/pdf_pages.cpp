/*
 * Draws printouts as lines of text on A4 pages with cairo and gathers the PDF's bytes in a string.
 * The one exported function hands out a table with a version and the drawing function, which
 * reports a cairo error as text.
 */
#include "platform/lpt/pdf_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace platform {

namespace {

// An A4 page in points: the printout's 80 columns in a fixed-width font
// fill its width between the margins, as on a matrix printer's paper.
constexpr double pageWidth = 595.28, pageHeight = 841.89, margin = 42;
constexpr double fontSize = 8.4;

// Cairo calls this with each piece of the PDF; closure is the caller's string.
cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool printouts(const std::vector<std::vector<std::string>>& printouts, std::string& pdf, std::string& error) {
    pdf.clear();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(collect, &pdf, pageWidth, pageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "varmolt");
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, fontSize);
    // Lines as high as the font, so that the frame's lines join.
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double lineHeight = fe.ascent + fe.descent;
    // Whole lines only: a line height of 10 would give 757.89 / 10, so 75 lines.
    const int linesPerPage = int((pageHeight - 2 * margin) / lineHeight);
    for (const std::vector<std::string>& lines : printouts) {
        int row = 0;
        for (const std::string& line : lines) {
            // A full page is ended only when another line comes; a form feed at that point ends
            // the same page, not a second one.
            if (line == "\f" || row == linesPerPage) {
                cairo_show_page(cr);
                row = 0;
                if (line == "\f") continue;
            }
            cairo_move_to(cr, margin, margin + fe.ascent + row * lineHeight);
            cairo_show_text(cr, line.c_str());
            ++row;
        }
        cairo_show_page(cr);
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF through collect, so the surface's status is read
    // only after it.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    error = std::string("cairo: ") + cairo_status_to_string(status);
    return false;
}

constexpr PdfPagesModule module{pdfPagesVersion, printouts};

}  // namespace

}  // namespace platform

const platform::PdfPagesModule* varmolt_pdf_pages() { return &platform::module; }
