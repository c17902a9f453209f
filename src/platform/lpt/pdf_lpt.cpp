#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/files/drives.h"
#include "platform/lpt/lpt_backends.h"
#include "platform/lpt/pdf_pages.h"
#include "platform/text/encoding.h"
#include "platform/text/visible_text.h"

namespace platform {

namespace {

// The lines of a printout as UTF-8: line feeds end a line, a form feed ends
// the page (a line "\f" of its own), other control characters are left out.
std::vector<std::string> printoutLines(std::string_view bytes) {
    std::vector<std::string> lines(1);
    for (const char ch : bytes) {
        if (ch == '\n') {
            lines.emplace_back();
        } else if (ch == '\f') {
            if (lines.back().empty())
                lines.back() = "\f";
            else
                lines.emplace_back("\f");
            lines.emplace_back();
        } else if (uint8_t(ch) >= 32) {
            lines.back() += ch;
        }
    }
    if (lines.back().empty()) lines.pop_back();
    for (std::string& l : lines) l = cp437ToUtf8(l);
    return lines;
}

// The module that draws the pages, beside the program in its build folder
// or in the install's private library folder (VARMOLT_MODULE_DIR, from the
// program's own folder); nothing, with `error` saying why, when neither is
// there or it is of another build.
const PdfPagesModule* loadPdfPages(std::string& error) {
    std::error_code ec;
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (const std::filesystem::path& file :
         {bin / pdfPagesFile, (bin / VARMOLT_MODULE_DIR / pdfPagesFile).lexically_normal()}) {
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            error += (error.empty() ? "" : "; ") + std::string(why ? why : file.string());
            continue;
        }
        using Entry = const PdfPagesModule* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, pdfPagesEntry));
        const PdfPagesModule* module = entry ? entry() : nullptr;
        if (module && module->version == pdfPagesVersion) return module;
        error += (error.empty() ? "" : "; ") + file.string() + " is of another build of varmolt";
        ::dlclose(handle);
    }
    return nullptr;
}

// FILE.TXT beside FILE.PDF, file.txt beside file.pdf or any other name.
std::string textFileFor(const std::string& pdf) {
    const size_t dot = pdf.rfind('.');
    if (dot == std::string::npos || pdf.find('/', dot) != std::string::npos) return pdf + ".txt";
    return pdf.substr(0, dot) + (pdf.compare(dot, std::string::npos, ".PDF") == 0 ? ".TXT" : ".txt");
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
        if (!module && moduleError.empty()) module = loadPdfPages(moduleError);
        if (!module) return keepAsText();
        std::vector<std::vector<std::string>> pages;
        for (const std::string& p : printouts) pages.push_back(printoutLines(p));
        std::string bytes, why;
        if (module->printouts(pages, bytes, why))
            if (const int e = writeHostFile(file, bytes); e != 0) why = file + ": " + std::strerror(e);
        if (why.empty()) return;
        sayOnStderr("the printout could not be written as PDF: " + why);
        failure = screenMessage(why);
    }

    // Without the module no PDF can be made: the printouts go to a text file
    // beside the PDF's, so that nothing is lost, and the user is told.
    void keepAsText() {
        const std::string text = textFileFor(file);
        std::string bytes;
        for (const std::string& p : printouts)
            for (const std::string& line : printoutLines(p)) bytes += line == "\f" ? "\f" : line + "\n";
        const int e = writeHostFile(text, bytes);
        const std::string name = text.substr(text.rfind('/') + 1);
        sayOnStderr("the printout could not be written as PDF: " + moduleError +
                    (e == 0 ? "; it is kept as text in " + text : "; " + text + ": " + std::strerror(e)));
        failure = screenMessage(e == 0 ? "geen PDF-module; de afdruk staat als tekst in " + name
                                       : "geen PDF-module en " + name + " kon niet worden geschreven");
    }

    std::string file;
    std::string printout;
    std::vector<std::string> printouts;
    std::string failure;
    const PdfPagesModule* module = nullptr;
    std::string moduleError;  // why the module could not be loaded
};

}  // namespace

std::unique_ptr<LptDevice> openPdfLpt(const std::string& file) { return std::make_unique<PdfLpt>(file); }

}  // namespace platform
