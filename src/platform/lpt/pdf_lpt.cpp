#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/files/drives.h"
#include "platform/lpt/lpt_backends.h"
#include "platform/text/encoding.h"
#include "platform/text/visible_text.h"

namespace platform {

namespace {

// An A4 page in points: the printout's 80 columns in a fixed-width font
// fill its width between the margins, as on a matrix printer's paper.
constexpr double pageWidth = 595.28, pageHeight = 841.89, margin = 42;
constexpr double fontSize = 8.4;

cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The lines of a printout as UTF-8: line feeds end a line, a form feed ends
// the page, other control characters are left out.
std::vector<std::string> printoutLines(std::string_view bytes) {
    std::vector<std::string> lines(1);
    for (const char ch : bytes) {
        if (ch == '\n')
            lines.emplace_back();
        else if (ch == '\f')
            lines.emplace_back("\f");
        else if (uint8_t(ch) >= 32)
            lines.back() += ch;
    }
    if (lines.back().empty()) lines.pop_back();
    for (std::string& l : lines) l = cp437ToUtf8(l);
    return lines;
}

// Every printout of the run so far, each from a new page, in one PDF file
// that is replaced whole after each printout (a reader never sees half of it).
struct PdfLpt : LptDevice {
    explicit PdfLpt(std::string file) : file(std::move(file)) {}

    int status() override { return Lpt::ready; }
    size_t send(std::string_view bytes) override {
        printout.append(bytes);
        return bytes.size();
    }
    void endPrintout() override {
        if (printout.empty()) return;
        printouts.push_back(std::move(printout));
        printout.clear();
        write();
    }
    ~PdfLpt() override { endPrintout(); }

    std::string destination() const override {
        const size_t slash = file.rfind('/');
        return slash == std::string::npos ? file : file.substr(slash + 1);
    }
    std::string takeFailure() override { return std::exchange(failure, ""); }

    void write() {
        std::string bytes;
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(collect, &bytes, pageWidth, pageHeight);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "varmolt");
        cairo_t* cr = cairo_create(surface);
        cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, fontSize);
        // Lines as high as the font, so that the frame's lines join.
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        const double lineHeight = fe.ascent + fe.descent;
        const int linesPerPage = int((pageHeight - 2 * margin) / lineHeight);
        for (const std::string& p : printouts) {
            int row = 0;
            for (const std::string& line : printoutLines(p)) {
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
        cairo_surface_finish(surface);
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        std::string why;
        if (status != CAIRO_STATUS_SUCCESS)
            why = std::string("cairo: ") + cairo_status_to_string(status);
        else if (const int e = writeHostFile(file, bytes); e != 0)
            why = file + ": " + std::strerror(e);
        if (why.empty()) return;
        sayOnStderr("the printout could not be written as PDF: " + why);
        failure = screenMessage(why);
    }

    std::string file;
    std::string printout;
    std::vector<std::string> printouts;
    std::string failure;
};

}  // namespace

std::unique_ptr<LptDevice> openPdfLpt(const std::string& file) { return std::make_unique<PdfLpt>(file); }

}  // namespace platform
