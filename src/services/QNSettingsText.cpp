/*
 * Turns the settings store's tables and entries into text and back. Score, lock and checkpoint
 * tables share one path: splitTable cuts entries at unescaped ";" and ends each key at its last
 * ":", numbers turns the values into doubles, and NumberReader hands them out in order with
 * fallbacks. Refill and pair entries are plain ":"-separated fields read by strict parsers that
 * can refuse the whole entry. Writers escape keys with escapeKey so that splitTable finds the same
 * entries again. Table reads never fail as a whole: a malformed number reads 0 and a missing one
 * reads its fallback.
 */
#include "services/QNSettingsText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

namespace qn {

// Written for the empty key, since readers skip entries with an empty key; readScoreTable turns it
// back into the empty key.
const char* const kGlobalScoreKey = "<qnp_score_global>";

namespace {

struct Entry {
    std::string key;
    std::string values;
};

// Prefixes each ";" and "\" with "\", so the key a;b is written a\;b. A ":" is left alone because
// the reader ends the key at the last ":".
std::string escapeKey(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == ';' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

/// The entries of a table text: split at unescaped ";", the key up to the last ":". Parts without
/// a ":" carry no values and are dropped.
std::vector<Entry> splitTable(const std::string& text) {
    std::vector<Entry> entries;
    std::string part;
    // A part with no ":" is dropped, an empty part included. The part a:b:1 0 gives key a:b and
    // values 1 0.
    auto finish = [&]() {
        const size_t colon = part.rfind(':');
        if (colon != std::string::npos) entries.push_back({part.substr(0, colon), part.substr(colon + 1)});
        part.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash takes the next character literally, whatever it is; a lone backslash at the
        // very end is kept as an ordinary character.
        if (c == '\\' && i + 1 < text.size()) {
            part.push_back(text[++i]);
        } else if (c == ';') {
            finish();
        } else {
            part.push_back(c);
        }
    }
    // The last entry has no trailing ";". An empty text, or one ending in ";", adds nothing here.
    if (!part.empty()) finish();
    return entries;
}

/// The space-separated numbers of an entry; a token that is not a finite number reads 0.
std::vector<double> numbers(const std::string& values) {
    std::vector<double> out;
    std::istringstream in(values);
    std::string token;
    while (in >> token) {
        // errno is cleared so that an overflow from strtod shows. A token like 1x leaves end at
        // the x and reads 0; 1e999 (overflow), inf and nan also read 0.
        errno = 0;
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        const bool good = end && *end == '\0' && errno == 0 && std::isfinite(v);
        out.push_back(good ? v : 0.0);
    }
    return out;
}

/// Reads numbers in order; past the end every read gives `fallback`.
class NumberReader {
public:
    explicit NumberReader(std::vector<double> values) : m_values(std::move(values)) {}
    double next(double fallback = 0.0) {
        // The index still advances past the end, so every later read also falls back, and reads
        // stay in step with the layout's positions.
        return m_index < m_values.size() ? m_values[m_index++] : (++m_index, fallback);
    }
    double nextInt(double fallback = 0.0) {
        const double v = next(fallback);
        // Truncates toward zero: 3.9 reads 3 and -2.5 reads -2. The fallback is truncated too.
        return std::trunc(v);
    }

private:
    std::vector<double> m_values;
    size_t m_index = 0;
};

std::ostringstream numberStream() {
    std::ostringstream out;
    // Default float format with 8 significant digits: 1234.56789 is written 1234.5679, and
    // 123456789 becomes 1.2345679e+08, which strtod reads back.
    out.precision(8);
    return out;
}

// Best, total, then 0 without a snapshot, or 1, the snapshot and two zeros. Integral values are
// cast to long long, so best 5, total 12 and snapshot 3 write 5 12 1 3 0 0, and fractions are
// lost.
void writeItem(std::ostringstream& out, const QNScoreItem& item, bool integral) {
    auto put = [&](double v) {
        if (integral)
            out << (long long)v;
        else
            out << v;
    };
    put(item.best);
    out << ' ';
    put(item.total);
    out << ' ';
    if (item.hasSnapshot) {
        out << "1 ";
        put(item.snapshot);
        out << " 0 0";
    } else {
        out << '0';
    }
}

bool parseUnsigned(const std::string& text, unsigned* out) {
    // The ten-digit limit keeps v within unsigned long long before the UINT_MAX check. 4294967296
    // has ten digits and is refused by that check; an eleven-digit text is refused here. Signs and
    // spaces fail the digit test.
    if (text.empty() || text.size() > 10) return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (unsigned)(c - '0');
    }
    if (v > UINT_MAX) return false;
    *out = (unsigned)v;
    return true;
}

bool parseInt64(const std::string& text, long long* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Trailing characters and overflow fail. strtoll does skip leading white space and accept a
    // sign, so " -5" reads -5.
    if (!end || *end != '\0' || errno != 0) return false;
    *out = v;
    return true;
}

bool parseInt(const std::string& text, int* out) {
    long long v = 0;
    // The range is checked in 64 bits before narrowing, so 2147483648 fails instead of wrapping.
    if (!parseInt64(text, &v) || v < INT_MIN || v > INT_MAX) return false;
    *out = (int)v;
    return true;
}

// Splits at every ":" with no escapes. Empty fields are kept: 1::2 gives three fields, and an
// empty text gives one empty field, which the parsers then refuse.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return fields;
}

} // namespace

// Map order fixes entry order. Distance keeps fractions while points and coins are written as
// integers. current is not written; readScoreTable takes it from the table it replaces.
std::string writeScoreTable(const std::map<std::string, QNScoreRecord>& table) {
    std::ostringstream out = numberStream();
    bool first = true;
    for (const auto& entry : table) {
        if (!first) out << ';';
        first = false;
        out << (entry.first.empty() ? std::string(kGlobalScoreKey) : escapeKey(entry.first)) << ':';
        writeItem(out, entry.second.distance, false);
        out << ' ';
        writeItem(out, entry.second.points, true);
        out << ' ';
        writeItem(out, entry.second.coins, true);
    }
    return out.str();
}

void readScoreTable(const std::string& text, bool olderLayout, std::map<std::string, QNScoreRecord>& table) {
    // A copy taken before the clear below; it supplies each key's current values.
    const std::map<std::string, QNScoreRecord> kept = table;
    std::vector<Entry> entries = splitTable(text);
    // One entry with more than six numbers proves the current layout, which writes at least nine
    // per entry (three per item), so the flag is dropped for every entry.
    if (olderLayout) {
        for (const Entry& entry : entries) {
            if (numbers(entry.values).size() > 6) {
                olderLayout = false;
                break;
            }
        }
    }
    table.clear();
    for (const Entry& entry : entries) {
        // The global record is written under kGlobalScoreKey, so an empty key read here is
        // skipped.
        if (entry.key.empty()) continue;
        const std::string key = entry.key == kGlobalScoreKey ? std::string() : entry.key;
        QNScoreRecord record;
        NumberReader in(numbers(entry.values));
        QNScoreItem* items[] = {&record.distance, &record.points, &record.coins};
        for (int i = 0; i < 3; ++i) {
            QNScoreItem& item = *items[i];
            const bool integral = i > 0;
            item.best = integral ? in.nextInt() : in.next();
            item.total = integral ? in.nextInt() : in.next();
            // Older layout: best and total per item, no snapshot flag.
            if (olderLayout) continue;
            item.hasSnapshot = in.next() != 0;
            if (item.hasSnapshot) {
                item.snapshot = integral ? in.nextInt() : in.next();
                // The two zeros writeItem puts after each snapshot are read and thrown away.
                in.next();
                in.next();
            }
        }
        auto previous = kept.find(key);
        const QNScoreRecord* before = previous == kept.end() ? nullptr : &previous->second;
        const QNScoreItem* beforeItems[] = {before ? &before->distance : nullptr,
                                            before ? &before->points : nullptr,
                                            before ? &before->coins : nullptr};
        for (int i = 0; i < 3; ++i) {
            QNScoreItem& item = *items[i];
            // current comes from the record the table held for this key, or 0 for a new key. best
            // and total are raised to it: a kept current of 40 with a read best of 25 gives best
            // 40.
            item.current = beforeItems[i] ? beforeItems[i]->current : 0;
            if (item.best < item.current) item.best = item.current;
            if (item.total < item.current) item.total = item.current;
        }
        // With a key twice in the text, the later entry wins.
        table[key] = record;
    }
}

std::string writeLockTable(const std::map<std::string, bool>& table) {
    std::string out;
    for (const auto& entry : table) {
        if (!out.empty()) out += ';';
        out += escapeKey(entry.first) + ':' + (entry.second ? '1' : '0');
    }
    return out;
}

std::map<std::string, bool> readLockTable(const std::string& text) {
    std::map<std::string, bool> table;
    for (const Entry& entry : splitTable(text)) {
        NumberReader in(numbers(entry.values));
        // A missing value reads 0, unlocked. nextInt truncates, so 0.5 also reads unlocked and 2
        // reads locked. Unlike the other tables, an empty key is kept.
        table[entry.key] = in.nextInt() != 0;
    }
    return table;
}

std::string writeCheckpointTable(const std::map<std::string, QNCheckpointRecord>& table) {
    std::ostringstream out = numberStream();
    bool first = true;
    for (const auto& entry : table) {
        if (entry.first.empty()) continue; // no world owns the empty key
        if (!first) out << ';';
        first = false;
        const QNCheckpointRecord& r = entry.second;
        out << escapeKey(entry.first) << ':' << r.characterX << ' ' << r.characterY << ' ' << r.cameraX << ' '
            << r.cameraY << ' ' << r.distance << ' ' << r.sectionId;
    }
    return out.str();
}

std::map<std::string, QNCheckpointRecord> readCheckpointTable(const std::string& text) {
    std::map<std::string, QNCheckpointRecord> table;
    for (const Entry& entry : splitTable(text)) {
        if (entry.key.empty()) continue;
        QNCheckpointRecord r;
        NumberReader in(numbers(entry.values));
        // Each fallback is the default record's own field, so a short entry keeps the defaults for
        // the values it lacks.
        r.characterX = (float)in.next(r.characterX);
        r.characterY = (float)in.next(r.characterY);
        r.cameraX = (float)in.next(r.cameraX);
        r.cameraY = (float)in.next(r.cameraY);
        r.distance = (float)in.next(r.distance);
        const double section = in.nextInt(r.sectionId);
        // A section id outside int range reads -1 instead of overflowing the cast; a missing one
        // keeps the default through the fallback above.
        r.sectionId = (section >= INT_MIN && section <= INT_MAX) ? (int)section : -1;
        table[entry.key] = r;
    }
    return table;
}

std::string writeRefillEntry(const QNRefillRecord& record) {
    // The start goes through long long so that the full 64-bit value reaches the text.
    return std::to_string(record.powerupId) + ':' + std::to_string(record.maximum) + ':' +
           std::to_string(record.interval) + ':' + std::to_string((long long)record.start);
}

bool readRefillEntry(const std::string& text, QNRefillRecord* record) {
    const std::vector<std::string> fields = splitFields(text);
    // Exactly four fields: a fifth ":" or a missing one fails.
    if (fields.size() != 4) return false;
    // Fields are parsed into a local record, so any failure leaves *record untouched.
    QNRefillRecord read;
    long long start = 0;
    if (!parseUnsigned(fields[0], &read.powerupId) || !parseInt(fields[1], &read.maximum) ||
        !parseInt(fields[2], &read.interval) || !parseInt64(fields[3], &start))
        return false;
    read.start = start;
    *record = read;
    return true;
}

bool readUnsignedId(const std::string& text, unsigned* id) {
    return parseUnsigned(text, id);
}

std::string writePairEntry(unsigned key, int value) {
    return std::to_string(key) + ':' + std::to_string(value);
}

bool readPairEntry(const std::string& text, unsigned* key, int* value) {
    const std::vector<std::string> fields = splitFields(text);
    unsigned k = 0;
    int v = 0;
    // key and value are written only when both fields parse.
    if (fields.size() != 2 || !parseUnsigned(fields[0], &k) || !parseInt(fields[1], &v)) return false;
    *key = k;
    *value = v;
    return true;
}

} // namespace qn
