#pragma once
// A parsed XML property list held as one flat run of values, read through CCPlistView. Parsing
// checks the whole document against the property-list grammar first (see CCPlist.h): a damaged
// document gives no values at all, never a partial tree. Texts stay in the file's own bytes where
// they stand whole; only texts that had to be joined, trimmed or packed are copied.
//
// Plain documents, as data files are written, are read in one pass with no XML tree in between
// (CCPlistScanner.h); anything else takes pugixml and the grammar check, with the same result.
//
// A document is meant to be kept and parsed again file after file: its buffers keep their memory,
// so reading a folder of small files allocates almost nothing per file.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/CCPlistView.h"

namespace pugi {
class xml_document;
}

namespace cocos2d {

class CCPlistDocument {
public:
    CCPlistDocument();
    ~CCPlistDocument();
    CCPlistDocument(const CCPlistDocument&) = delete;
    CCPlistDocument& operator=(const CCPlistDocument&) = delete;

    /// Parses a property list held in memory (copied). False with the reason in `*error`, no log.
    bool parse(const char* data, std::size_t size, std::string* error = nullptr);
    /// Reads and parses a file. False after one log line naming the file and the problem.
    bool readFile(const std::string& path);

    /// The root value; nothing before a successful parse.
    CCPlistView root() const;
    /// Forgets the values (views of them become invalid).
    void clear();

private:
    /// Reads `path` into m_bytes.
    bool loadFile(const std::string& path);
    /// Lays out m_bytes through the fast path (see CCPlistScanner.h); false when it gave up, and
    /// then m_bytes must be loaded again before parseLoaded.
    bool scanLoaded();
    bool parseLoaded(std::string* error);

    std::unique_ptr<pugi::xml_document> m_document;
    std::vector<unsigned char> m_bytes;
    std::vector<CCPlistItem> m_items;
    // Texts made while parsing (joined, trimmed or packed); a deque never moves them.
    std::deque<std::string> m_madeTexts;
    std::size_t m_madeUsed = 0;
};

} // namespace cocos2d
