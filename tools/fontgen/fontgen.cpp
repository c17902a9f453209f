// Turns VGA console fonts (PSF1 or PSF2, gzip-compressed) into a C++ source
// holding the 256 glyphs of code page 437 for each cell height the program
// uses. A font is taken from one or more sources, tried in order for each
// character: a font with a Unicode table is searched for the character's
// code point, a font in code page order gives the glyph at the character's
// index. The build fails when a character is found in none of them.
//
//   fontgen OUTPUT.cpp NAME HEIGHT SOURCE... [NAME HEIGHT SOURCE...]...
//   SOURCE: unicode:FILE.psf.gz | codepage:FILE.psf.gz | cp865:FILE.psf.gz

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/encoding.h"

namespace {

struct Psf {
    int height = 0;
    int width = 0;
    int bytesPerRow = 1;
    std::vector<std::vector<uint8_t>> glyphs;
    std::map<uint32_t, int> byCodePoint;
};

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

std::vector<uint8_t> readGzip(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) fail("cannot open " + path);
    std::vector<uint8_t> data;
    uint8_t buf[16384];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
    const bool bad = n < 0;
    gzclose(f);
    if (bad) fail("cannot read " + path);
    return data;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

// One UTF-8 sequence from a PSF2 Unicode table; 0 for a malformed one.
uint32_t utf8(const std::vector<uint8_t>& d, size_t& at, size_t end) {
    const uint8_t b = d[at++];
    int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0) return 0;
    uint32_t cp = more == 0 ? b : b & (0x3F >> more);
    while (more-- > 0) {
        if (at >= end || (d[at] & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (d[at++] & 0x3F);
    }
    return cp;
}

Psf readPsf(const std::string& path) {
    const std::vector<uint8_t> d = readGzip(path);
    Psf font;
    size_t count = 0, glyphSize = 0, offset = 0;
    bool hasTable = false;
    bool psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        const uint8_t mode = d[2];
        count = (mode & 1) ? 512 : 256;
        hasTable = (mode & 6) != 0;
        font.height = d[3];
        font.width = 8;
        glyphSize = font.height;
        offset = 4;
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {
        psf2 = true;
        offset = le32(d, 8);
        hasTable = le32(d, 12) & 1;
        count = le32(d, 16);
        glyphSize = le32(d, 20);
        font.height = le32(d, 24);
        font.width = le32(d, 28);
    } else {
        fail(path + " is not a PSF font");
    }
    font.bytesPerRow = (font.width + 7) / 8;
    if (font.width != 8 || glyphSize != size_t(font.height) * font.bytesPerRow)
        fail(path + ": only fonts 8 pixels wide are supported");
    if (offset + count * glyphSize > d.size()) fail(path + " is cut short");
    for (size_t i = 0; i < count; ++i)
        font.glyphs.emplace_back(d.begin() + offset + i * glyphSize, d.begin() + offset + (i + 1) * glyphSize);

    if (!hasTable) return font;
    size_t at = offset + count * glyphSize;
    // Each glyph's entry lists single code points, then (after a start mark)
    // combining sequences, which are of no use for single characters.
    for (size_t g = 0; g < count && at < d.size(); ++g) {
        bool inSequence = false;
        if (psf2) {
            while (at < d.size() && d[at] != 0xFF) {
                if (d[at] == 0xFE) {
                    inSequence = true;
                    ++at;
                    continue;
                }
                const uint32_t cp = utf8(d, at, d.size());
                if (!inSequence && cp) font.byCodePoint.emplace(cp, int(g));
            }
            ++at;
        } else {
            while (at + 1 < d.size()) {
                const uint16_t u = d[at] | d[at + 1] << 8;
                at += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) {
                    inSequence = true;
                    continue;
                }
                if (!inSequence) font.byCodePoint.emplace(u, int(g));
            }
        }
    }
    return font;
}

struct Source {
    enum Kind { Unicode, CodePage437, CodePage865 } kind;
    Psf font;
};

// The characters whose glyph is empty: NUL, the blank and the no-break space.
bool blankCharacter(int ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

std::optional<std::vector<uint8_t>> lookUp(const Source& s, int ch) {
    switch (s.kind) {
    case Source::Unicode: {
        auto it = s.font.byCodePoint.find(platform::cp437ToUnicode(uint8_t(ch)));
        if (it == s.font.byCodePoint.end()) return std::nullopt;
        // Some fonts list a character but leave its glyph empty (Uni2-VGA14
        // has no pixels for the pilcrow); such a glyph is not taken.
        const std::vector<uint8_t>& g = s.font.glyphs[it->second];
        if (!blankCharacter(ch) && std::all_of(g.begin(), g.end(), [](uint8_t row) { return row == 0; }))
            return std::nullopt;
        return g;
    }
    case Source::CodePage865:
        if (!platform::sameInCp865(ch)) return std::nullopt;
        [[fallthrough]];
    case Source::CodePage437:
        if (size_t(ch) >= s.font.glyphs.size()) return std::nullopt;
        return s.font.glyphs[ch];
    }
    return std::nullopt;
}

struct Table {
    std::string name;
    int height = 0;
    std::vector<Source> sources;
    std::vector<std::string> files;
};

// The glyph of every character: from the first source that has one. A
// Unicode font may stand in for a character with the glyph of a look-alike
// (Uni2-VGA8 draws the double box lines with the single ones, alpha as sharp
// s, capital sigma as a box corner); where two characters would end up with the same
// pixels, the ones taken from a Unicode font are looked up in the next source
// instead, until every character has pixels of its own or no source is left.
std::vector<std::optional<std::vector<uint8_t>>> chooseGlyphs(const Table& t) {
    std::vector<size_t> first(256, 0);  // the first source still to try
    std::vector<std::optional<std::vector<uint8_t>>> glyphs(256);
    std::vector<size_t> from(256, 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (int ch = 0; ch < 256; ++ch) {
            glyphs[ch].reset();
            for (size_t i = first[ch]; i < t.sources.size() && !glyphs[ch]; ++i)
                if ((glyphs[ch] = lookUp(t.sources[i], ch))) from[ch] = i;
        }
        std::map<std::vector<uint8_t>, std::vector<int>> byPixels;
        for (int ch = 0; ch < 256; ++ch)
            if (glyphs[ch] && !blankCharacter(ch)) byPixels[*glyphs[ch]].push_back(ch);
        // A Unicode glyph that a font in code page order holds for another
        // character is misplaced too (Uni2-VGA8 draws sigma as "<=").
        for (int ch = 0; ch < 256; ++ch) {
            if (!glyphs[ch] || blankCharacter(ch) || t.sources[from[ch]].kind != Source::Unicode) continue;
            for (size_t i = from[ch] + 1; i < t.sources.size(); ++i) {
                if (t.sources[i].kind == Source::Unicode) continue;
                for (int other = 0; other < 256; ++other)
                    if (other != ch && !blankCharacter(other) && lookUp(t.sources[i], other) == glyphs[ch]) {
                        first[ch] = from[ch] + 1;
                        changed = true;
                    }
            }
        }
        for (const auto& [pixels, chars] : byPixels) {
            if (chars.size() < 2) continue;
            for (int ch : chars)
                if (t.sources[from[ch]].kind == Source::Unicode && from[ch] + 1 < t.sources.size()) {
                    first[ch] = from[ch] + 1;
                    changed = true;
                }
        }
    }
    return glyphs;
}

std::string emit(const Table& t) {
    std::ostringstream out;
    out << "const uint8_t " << t.name << "Data[256][" << t.height << "] = {\n";
    std::string missing;
    const auto glyphs = chooseGlyphs(t);
    for (int ch = 0; ch < 256; ++ch) {
        const std::optional<std::vector<uint8_t>>& glyph = glyphs[ch];
        if (!glyph) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X", ch);
            missing += hex;
            continue;
        }
        if (int(glyph->size()) != t.height)
            fail(t.name + ": a source has cells of " + std::to_string(glyph->size()) + " rows, not " +
                 std::to_string(t.height));
        out << "    {";
        for (int r = 0; r < t.height; ++r) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", (*glyph)[r]);
            out << (r ? ", " : "") << hex;
        }
        char comment[16];
        std::snprintf(comment, sizeof comment, "},  // %02X\n", ch);
        out << comment;
    }
    if (!missing.empty()) fail(t.name + ": no glyph for code page 437 characters" + missing);
    out << "};\n\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 5) fail("usage: fontgen OUTPUT.cpp NAME HEIGHT SOURCE... [NAME HEIGHT SOURCE...]...");
        std::vector<Table> tables;
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            const auto colon = arg.find(':');
            if (colon == std::string::npos) {
                if (i + 1 >= argc) fail("no cell height after " + arg);
                tables.push_back({arg, std::atoi(argv[++i]), {}, {}});
                continue;
            }
            if (tables.empty()) fail("a source before the first table name: " + arg);
            const std::string kind = arg.substr(0, colon), file = arg.substr(colon + 1);
            Source s{Source::Unicode, readPsf(file)};
            if (kind == "codepage")
                s.kind = Source::CodePage437;
            else if (kind == "cp865")
                s.kind = Source::CodePage865;
            else if (kind != "unicode")
                fail("unknown kind of source: " + kind);
            if (s.kind == Source::Unicode && s.font.byCodePoint.empty()) fail(file + " has no Unicode table");
            tables.back().sources.push_back(std::move(s));
            tables.back().files.push_back(file);
        }

        std::ostringstream out;
        out << "// Generated by fontgen from the console fonts:\n";
        for (const Table& t : tables)
            for (const std::string& f : t.files) out << "//   " << t.name << ": " << f << "\n";
        out << "\n#include \"platform/screen/fonts.h\"\n\nnamespace platform::fonts {\n\nnamespace {\n\n";
        for (const Table& t : tables) out << emit(t);
        out << "}  // namespace\n\n";
        for (const Table& t : tables)
            out << "const uint8_t* " << t.name << "(uint8_t ch) { return " << t.name << "Data[ch]; }\n";
        out << "\n}  // namespace platform::fonts\n";

        const std::string path = argv[1];
        const std::string temp = path + ".tmp";
        {
            std::ofstream file(temp, std::ios::binary | std::ios::trunc);
            file << out.str();
            if (!file.flush()) fail("cannot write " + temp);
        }
        if (std::rename(temp.c_str(), path.c_str()) != 0) fail("cannot rename " + temp + " to " + path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
