// The notice for a program file that could not be read or written: a Dutch
// reason inside its box, the host path and the system's text on stderr only.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "disk/file_error_notice.h"
#include "disk/step_program_disk.h"
#include "disk_rig.h"

namespace {

using platform::FileFault;

// The notice's frame: the cyan band between its two black boxes, and the
// cyan edge below the lower one, all along the width.
bool frameWhole(DiskRig& r) {
    // Samples every fourth pixel at four heights. An eight pixel wide character cell covers two
    // samples in a row, so text that runs over the frame in another colour is caught, while a gap
    // of up to three pixels could slip between samples.
    for (int x = 6; x <= 314; x += 4)
        for (int y : {142, 146, 172, 178})
            if (display::point(r.w.display, x, y) != 1) return false;
    return true;
}

}  // namespace

TEST(FileErrorNotice, SaysWhyInDutchInsideItsBoxAndTellsStderrTheRest) {
    struct Case {
        FileFault fault;
        int line;
        const char* reason;
    };
    // The line number matters for BadContent alone and is 0 elsewhere. All cases share one detail
    // text below, so the reason on screen can only come from the fault and the line.
    const std::vector<Case> cases = {
        {FileFault::NotFound, 0, "Het bestand is niet gevonden."},
        {FileFault::NoDisk, 0, "Geen disk in de drive."},
        {FileFault::ReadOnly, 0, "De disk is alleen-lezen."},
        {FileFault::NoAccess, 0, "Geen toegang tot het bestand."},
        {FileFault::DiskFull, 0, "De disk is vol."},
        {FileFault::NotAFile, 0, "Dit is geen bestand."},
        {FileFault::TooLarge, 0, "Het bestand is te groot."},
        {FileFault::BadName, 0, "Dit is geen geldige naam."},
        {FileFault::BadContent, 12, "Geen programma: fout in regel 12."},
        {FileFault::System, 0, "De disk meldt een fout."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        DiskRig r;
        const platform::FileError error{c.fault, "PROEF1.PRG", c.line,
                                        "Cannot write PROEF1.PRG (/tmp/x/PROEF1.PRG): No such file or directory"};
        testing::internal::CaptureStderr();
        // The script's Space answers the "Druk spatie." prompt that the notice ends with.
        EXPECT_EQ(r.run("key Space\n", [&](World& w) { fileErrorNotice(w, "FOUT BIJ SCHRIJVEN NAAR DISK.", error); }),
                  -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "varmolt: " + error.detail + "\n");
        EXPECT_EQ(r.textAt(8, 4, 29), "FOUT BIJ SCHRIJVEN NAAR DISK.");
        EXPECT_EQ(r.textAt(10, 4, 20), "Bestand : PROEF1.PRG");
        // Padding to 34 characters also checks that the rest of the row is blank. The longest
        // reason has 33; one of more than 34 would make the unsigned subtraction wrap and the
        // string constructor throw.
        EXPECT_EQ(r.textAt(12, 4, 34), c.reason + std::string(34 - std::string(c.reason).size(), ' '));
        EXPECT_EQ(r.textAt(14, 4, 29), "Het programma in het geheugen");
        EXPECT_EQ(r.textAt(16, 4, 21), "blijft zoals het was.");
        EXPECT_EQ(r.textAt(20, 4, 12), "Druk spatie.");
        // The detail holds both a path and the word Cannot, so finding either on the screen means
        // that system text leaked into the notice.
        EXPECT_EQ(r.screenDump().find("/tmp"), std::string::npos);
        EXPECT_EQ(r.screenDump().find("Cannot"), std::string::npos);
        EXPECT_TRUE(frameWhole(r));
    }
}

TEST(FileErrorNotice, SystemErrorsMapToTheirFaults) {
    struct Case {
        int error;
        bool writing;
        FileFault fault;
    };
    // The same errno can mean different things by direction: ENOENT is a missing file when reading
    // but a missing folder, so no disk, when writing. EFBIG counts as a full disk, which lets a
    // file size limit play that part in the save dialog test.
    const std::vector<Case> cases = {
        {ENOENT, false, FileFault::NotFound}, {ENOENT, true, FileFault::NoDisk},   {EACCES, false, FileFault::NoAccess},
        {EACCES, true, FileFault::ReadOnly},  {EPERM, true, FileFault::ReadOnly},  {EROFS, true, FileFault::ReadOnly},
        {ENOSPC, true, FileFault::DiskFull},  {EDQUOT, true, FileFault::DiskFull}, {EFBIG, true, FileFault::DiskFull},
        {EISDIR, true, FileFault::NotAFile},  {EIO, false, FileFault::System},     {EIO, true, FileFault::System},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::faultOfErrno(c.error, c.writing), c.fault) << c.error << " " << c.writing;
}

// The save dialog's writes that fail, end to end: the notice names the
// reason, the old file and the program in memory stay.
TEST(FileErrorNotice, FailedWritesOfTheSaveDialog) {
    struct Case {
        const char* what;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a folder where the file belongs", "Dit is geen bestand."},
        {"drive A: without its folder", "Geen disk in de drive."},
        {"a disk with no room", "De disk is vol."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiskRig r;
        r.w.program.name = "PROEF1";
        r.w.program.step(1).actionKind = 7;
        // A std::string makes the comparisons below compare characters; two const char pointers
        // would compare addresses.
        const std::string what = c.what;
        if (what == "a folder where the file belongs") {
            std::filesystem::create_directories(r.driveC() / "PROEF3.PRG");
        } else if (what == "drive A: without its folder") {
            // The folder is mapped but not created, and selecting drive 0 makes A: the current
            // drive, so the bare name typed in the dialog goes there.
            r.drives.map('A', r.folder / "nofloppy");
            r.drives.selectDrive(0);
        }
        // A file size limit makes the write fail even for root.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with
        // EFBIG instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (what == "a disk with no room") {
            rlimit small = old;
            // Only the soft limit drops. The hard limit stays, so the old value can be put back
            // without root rights.
            small.rlim_cur = 4;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        testing::internal::CaptureStderr();
        // The two expect lines check the notice while it is still on screen; the Space after them
        // closes it.
        const int status = r.run("type proef3\nkey Enter\ntype S\nexpect 8 4 \"FOUT BIJ SCHRIJVEN NAAR DISK.\"\n"
                                 "expect 12 4 \"" +
                                     std::string(c.reason) + "\"\nkey Space\n",
                                 saveStepProgram);
        // The limit belongs to the whole process, so it is lifted before anything else is written,
        // and before the next case.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, -1);
        // (The size limit cuts what stderr takes, too.)
        if (what != "a disk with no room") {
            EXPECT_NE(err.find("Cannot write PROEF3.PRG (" + r.folder.string()), std::string::npos) << err;
        }
        // The typed name PROEF3 must not reach the program in memory when the save fails.
        EXPECT_EQ(r.w.program.name, "PROEF1");
        EXPECT_EQ(r.w.program.step(1).actionKind, 7);
        // Asks for a regular file, not for mere existence, because in the first case a folder of
        // that name is there. In the drive A: case it also shows that the save did not fall back
        // to C:.
        EXPECT_FALSE(std::filesystem::is_regular_file(r.driveC() / "PROEF3.PRG"));
    }
}

// Files that are not programs: the line is named, no byte of the file shows.
TEST(FileErrorNotice, FilesThatAreNoProgramsName) {
    struct Case {
        std::string bytes;
        const char* reason;
    };
    // The first literal is split after \x7f because the E that follows is a hex digit and would
    // join the escape. Its length, 20, is given since the text holds zero bytes, at the first of
    // which the string would otherwise end. In the second case two lines pass and the x in the
    // third is refused.
    const std::vector<Case> cases = {
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                     20),
         "Geen programma: fout in regel 1."},
        {" 2 \r\n 7  1  5  20  0 \r\n 7  x\r\n", "Geen programma: fout in regel 3."},
        {" 300 \r\n", "Geen programma: fout in regel 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        DiskRig r;
        r.putFile("BAD.PRG", c.bytes);
        r.w.program.name = "PROEF1";
        testing::internal::CaptureStderr();
        EXPECT_EQ(r.run("type 1\ntype L\nexpect 8 4 \"FOUT BIJ LEZEN VAN DISK.\"\nexpect 10 4 \"Bestand : BAD.PRG\"\n"
                        "expect 12 4 \"" +
                            std::string(c.reason) + "\"\nkey Space\n",
                        loadStepProgram),
                  -1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("BAD.PRG, line"), std::string::npos) << err;
        // Newline, printable ASCII and, where char is signed, bytes from 128 up may appear, so a
        // path in UTF-8 passes. Control bytes and 127 fail, and 127 is the very first byte of the
        // first file.
        for (char byte : err) EXPECT_TRUE(byte == '\n' || (byte >= 32 && byte != 127) || byte < 0) << int(byte);
        EXPECT_EQ(r.w.program.name, "PROEF1");
        EXPECT_TRUE(frameWhole(r));
    }
}
