/*
 * Parses the text form of a bitmap-font description into a glyph table, a kerning table and the
 * path of its page-0 atlas image, and keeps parsed fonts in a process-wide cache keyed by file
 * path. Each line is split by splitLine into a tag and key=value pairs, and initWithText reads the
 * tags it knows, checking every number against a fixed limit. create reads the file and returns an
 * autoreleased configuration; FNTConfigLoadFile adds a cache on top, holding one reference per
 * cached font until FNTConfigRemoveCache drops them all.
 */
#include "framework/CCBMFontConfiguration.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "framework/CCImage.h"
#include "platform/DebugLog.h"

namespace cocos2d {

namespace {

// Limits that keep a damaged file from asking for absurd amounts of memory or geometry.
constexpr unsigned int kMaxGlyphs = 65536;
constexpr unsigned int kMaxKerningPairs = 262144;
constexpr long kMaxCoordinate = 16384;
constexpr unsigned int kMaxCharId = 0x10FFFF;

/// The key=value pairs of one line; values may be in double quotes.
struct FntLine {
    // The first word of the line, such as "char" or "kerning".
    std::string tag;
    // A repeated key keeps its last value; a key written without '=' maps to an empty string.
    std::map<std::string, std::string> values;

    bool has(const char* key) const { return values.count(key) != 0; }
    /// The integer under `key`; false when absent or not a number in [-limit, limit].
    bool integer(const char* key, long limit, long* out) const {
        // Rejects an absent key or an empty value up front, because strtol on "" returns 0 without
        // setting errno.
        auto it = values.find(key);
        if (it == values.end() || it->second.empty()) return false;
        // errno is reset so that an out-of-range error left by an earlier call is not mistaken for
        // one from this call.
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(it->second.c_str(), &end, 10);
        // Requiring end to reach the terminator rejects trailing text: "12" passes, "12px" and
        // "1.5" fail. Out-of-range input sets errno and also fails.
        if (errno != 0 || *end != '\0' || v < -limit || v > limit) return false;
        *out = v;
        return true;
    }
    std::string text(const char* key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

// Example: `char id=65 x=3 face="My Font"` gives tag "char" and values id→"65", x→"3", face→"My
// Font". Spaces, tabs and carriage returns separate fields, so Windows line endings need no extra
// handling.
FntLine splitLine(const std::string& line) {
    FntLine out;
    size_t i = 0, n = line.size();
    auto skipSpace = [&]() {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // A line of only whitespace yields an empty tag, which initWithText skips.
    out.tag = line.substr(start, i - start);
    while (i < n) {
        skipSpace();
        if (i >= n) break;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                // A quoted value runs to the next double quote and may contain spaces; a value
                // with no closing quote takes the rest of the line.
                size_t close = line.find('"', i + 1);
                if (close == std::string::npos) close = n;
                value = line.substr(i + 1, close - i - 1);
                // Steps past the closing quote so the next key starts after it.
                i = close < n ? close + 1 : n;
            } else {
                size_t valueStart = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        // A lone "=" produces an empty key, which is dropped.
        if (!key.empty()) out.values[key] = value;
    }
    return out;
}

std::string directoryOf(const std::string& path) {
    // Only '/' counts as a separator: "fonts/a.fnt" gives "fonts/", and "a.fnt" gives "", so its
    // atlas is looked up by its bare name.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Never destroyed: configurations cached until the end stay reachable, rather than being cut
// loose by a static destructor running before the process ends.
std::map<std::string, CCBMFontConfiguration*>& sharedFonts() {
    static auto* fonts = new std::map<std::string, CCBMFontConfiguration*>();
    return *fonts;
}

} // namespace

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile) {
    // A null or empty path fails at once, without a log line.
    if (!fntFile || !*fntFile) return nullptr;
    std::vector<unsigned char> bytes;
    if (!qn::readFileBytes(fntFile, bytes)) {
        qn::logLine("[CCLabelBMFont] cannot open font file %s", fntFile);
        return nullptr;
    }
    // Until autorelease is called the object is in no pool, so a failed parse can delete it
    // directly.
    CCBMFontConfiguration* config = new CCBMFontConfiguration();
    std::string error;
    if (!config->initWithText(std::string(bytes.begin(), bytes.end()), directoryOf(fntFile), &error)) {
        qn::logLine("[CCLabelBMFont] bad font file %s: %s", fntFile, error.c_str());
        delete config;
        return nullptr;
    }
    return static_cast<CCBMFontConfiguration*>(config->autorelease());
}

bool CCBMFontConfiguration::initWithText(const std::string& text, const std::string& directory,
                                         std::string* error) {
    auto fail = [error](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    // The tables and atlas name are emptied so that a configuration parsed a second time holds
    // nothing from the earlier text.
    m_glyphs.clear();
    m_kerning.clear();
    m_atlasName.clear();
    bool sawCommon = false;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // An embedded NUL byte means the file is in the binary form, so parsing stops there.
        if (line.find('\0') != std::string::npos) return fail("binary data (only the text format is read)");
        FntLine l = splitLine(line);
        if (l.tag.empty()) continue;
        if (l.tag == "info") {
            m_faceName = l.text("face");
            long size = 0;
            if (l.integer("size", kMaxCoordinate, &size)) m_fontSize = (int)size;
            std::string padding = l.text("padding");
            int p[4] = {0, 0, 0, 0};
            // All four numbers are required. They are stored in a rotated order, with the file's
            // fourth value first and then the first three.
            if (!padding.empty() && std::sscanf(padding.c_str(), "%d,%d,%d,%d", &p[0], &p[1], &p[2], &p[3]) == 4)
                m_padding = ccBMFontPadding{p[3], p[0], p[1], p[2]};
        } else if (l.tag == "common") {
            long lineHeight = 0, base = 0, pages = 1;
            // A missing, non-numeric or non-positive lineHeight fails the whole file, since every
            // label layout needs it.
            if (!l.integer("lineHeight", kMaxCoordinate, &lineHeight) || lineHeight <= 0)
                return fail("line " + std::to_string(lineNumber) + ": missing or bad lineHeight");
            if (l.integer("base", kMaxCoordinate, &base)) m_base = (int)base;
            // Extra pages are only logged; their chars are skipped below and only page 0's atlas
            // is recorded.
            if (l.has("pages") && l.integer("pages", 1024, &pages) && pages > 1)
                qn::logLine("[CCLabelBMFont] font has %ld pages; only page 0 is used", pages);
            m_commonHeight = (int)lineHeight;
            sawCommon = true;
        } else if (l.tag == "page") {
            long id = -1;
            if (!l.integer("id", 1024, &id)) return fail("line " + std::to_string(lineNumber) + ": page without id");
            std::string file = l.text("file");
            if (id == 0) {
                if (file.empty()) return fail("line " + std::to_string(lineNumber) + ": page 0 names no file");
                // An absolute file name is kept as is, and any other name is resolved against the
                // font file's directory. If several page-0 lines appear, the last one wins.
                m_atlasName = (file[0] == '/') ? file : directory + file;
            }
        } else if (l.tag == "char") {
            long id, x, y, w, h, xo = 0, yo = 0, xa = 0, page = 0;
            // The id, position and size are required and must be non-negative. The offsets and
            // advance below are optional and stay 0 when absent or invalid.
            if (!l.integer("id", kMaxCharId, &id) || id < 0 || !l.integer("x", kMaxCoordinate, &x) ||
                !l.integer("y", kMaxCoordinate, &y) || !l.integer("width", kMaxCoordinate, &w) ||
                !l.integer("height", kMaxCoordinate, &h) || x < 0 || y < 0 || w < 0 || h < 0)
                return fail("line " + std::to_string(lineNumber) + ": bad char entry");
            l.integer("xoffset", kMaxCoordinate, &xo);
            l.integer("yoffset", kMaxCoordinate, &yo);
            l.integer("xadvance", kMaxCoordinate, &xa);
            l.integer("page", 1024, &page);
            // A char on any other page is validated but then dropped.
            if (page != 0) continue;
            // The limit counts distinct ids stored so far; a repeated id replaces the earlier
            // entry in the line below.
            if (m_glyphs.size() >= kMaxGlyphs) return fail("too many chars");
            ccBMFontDef def;
            def.charID = (unsigned int)id;
            def.rect = CCRect((float)x, (float)y, (float)w, (float)h);
            def.xOffset = (int)xo;
            def.yOffset = (int)yo;
            def.xAdvance = (int)xa;
            m_glyphs[def.charID] = def;
        } else if (l.tag == "kerning") {
            long first, second, amount;
            if (!l.integer("first", kMaxCharId, &first) || !l.integer("second", kMaxCharId, &second) ||
                !l.integer("amount", kMaxCoordinate, &amount) || first < 0 || second < 0)
                return fail("line " + std::to_string(lineNumber) + ": bad kerning entry");
            if (m_kerning.size() >= kMaxKerningPairs) return fail("too many kerning pairs");
            // Both ids are at most kMaxCharId, so each fits in 32 bits and the pair packs into one
            // key: first=65, second=86 gives (65<<32)|86. A repeated pair overwrites its earlier
            // amount.
            m_kerning[((uint64_t)first << 32) | (uint64_t)second] = (int)amount;
        }
        // "chars" and "kernings" only announce counts; other tags are not ours.
    }
    // These checks run only after every line is read, so the lines may appear in any order.
    if (!sawCommon) return fail("no common line");
    if (m_atlasName.empty()) return fail("no page 0");
    if (m_glyphs.empty()) return fail("no chars");
    return true;
}

const ccBMFontDef* CCBMFontConfiguration::glyph(unsigned int charID) const {
    // The returned pointer points into m_glyphs and stays valid until the configuration is parsed
    // again or destroyed.
    auto it = m_glyphs.find(charID);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

int CCBMFontConfiguration::kerningAmount(unsigned int first, unsigned int second) const {
    // Most fonts have no kerning, so an empty table returns before a key is built or searched.
    if (m_kerning.empty()) return 0;
    auto it = m_kerning.find(((uint64_t)first << 32) | (uint64_t)second);
    return it == m_kerning.end() ? 0 : it->second;
}

CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile) {
    if (!fntFile) return nullptr;
    auto& fonts = sharedFonts();
    // The key is the path text as given, so two different spellings of one file are parsed and
    // cached separately. A failed load is not cached, so the file is read again on the next call.
    auto it = fonts.find(fntFile);
    if (it != fonts.end()) return it->second;
    CCBMFontConfiguration* config = CCBMFontConfiguration::create(fntFile);
    if (!config) return nullptr;
    // This retain is the cache's own reference, which keeps the font alive after the autorelease
    // pool drains. FNTConfigRemoveCache gives it back.
    config->retain();
    fonts.emplace(fntFile, config);
    return config;
}

void FNTConfigRemoveCache() {
    // Configurations that callers retained themselves outlive this call; the rest are freed here.
    for (auto& entry : sharedFonts()) entry.second->release();
    sharedFonts().clear();
}

} // namespace cocos2d
