#pragma once
// The pages of a PDF printout, drawn with cairo in a module of their own
// (varmolt-pdf.so) that the program loads at its first PDF printout: a run
// that never makes one keeps cairo, its fonts and its pixel library out of
// its memory.

#include <string>
#include <vector>

namespace platform {

// What the module gives. Program and module are built together; `version`
// tells a module of another build, whose functions could take other records.
struct PdfPagesModule {
    int version;
    // Every printout from a new page, its lines as UTF-8 ("\f" alone ends a
    // page): the PDF's bytes in `pdf`, or false with `error` set.
    bool (*printouts)(const std::vector<std::vector<std::string>>& printouts, std::string& pdf, std::string& error);
};

constexpr int pdfPagesVersion = 1;
constexpr const char* pdfPagesFile = "varmolt-pdf.so";
constexpr const char* pdfPagesEntry = "varmolt_pdf_pages";

}  // namespace platform

extern "C" const platform::PdfPagesModule* varmolt_pdf_pages();
