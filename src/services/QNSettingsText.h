#pragma once
// The text forms in which the settings store keeps its tables and entries in the user-default
// store.
//
// A table is a list of "key:values" entries joined by ";". Keys are names chosen in the editor and
// may hold ":" and ";" themselves, so a ";" (and the "\" that escapes it) inside a key is written
// "\;" ("\\"), entries are split only at unescaped ";" and the key ends at the last ":" of an entry
// (values are numbers and never hold one). Numbers are written with 8 significant digits.

#include <cstdint>
#include <map>
#include <string>

#include "world/QNScoreRecords.h"

namespace qn {

/// The game-wide score record (empty key) is written under this key.
extern const char* const kGlobalScoreKey;

/// A running timed refill of one powerup.
struct QNRefillRecord {
    std::int64_t start = 0; // seconds of the program's clock
    int interval = 0;       // seconds per refilled unit
    unsigned powerupId = 0;
    int maximum = 0;
};

/// Score table text: per entry best, total and the snapshot (flag, then its three values) of
/// distance, points and coins.
std::string writeScoreTable(const std::map<std::string, QNScoreRecord>& table);
/// Replaces `table` with the records of `text`. `olderLayout` reads six numbers per entry (best and
/// total of each item, no snapshots) unless an entry holds more than six values, in which case the
/// whole text is read in the current layout. Each record keeps the current values `table` held for
/// its key, with best and total raised to at least them.
void readScoreTable(const std::string& text, bool olderLayout, std::map<std::string, QNScoreRecord>& table);

/// Lock-state table text: per entry 1 (locked) or 0.
std::string writeLockTable(const std::map<std::string, bool>& table);
/// The lock states of `text`; a missing flag reads unlocked.
std::map<std::string, bool> readLockTable(const std::string& text);

/// Checkpoint table text: per entry character x y, camera x y, distance, section id.
std::string writeCheckpointTable(const std::map<std::string, QNCheckpointRecord>& table);
/// The checkpoints of `text`; values missing keep those of an empty record.
std::map<std::string, QNCheckpointRecord> readCheckpointTable(const std::string& text);

/// "id:maximum:interval:start", the start as a 64-bit number.
std::string writeRefillEntry(const QNRefillRecord& record);
/// False (and `record` untouched) unless `text` holds all four fields, the id unsigned.
bool readRefillEntry(const std::string& text, QNRefillRecord* record);
/// An id written as a decimal unsigned 32-bit number (no sign, nothing after it).
bool readUnsignedId(const std::string& text, unsigned* id);
/// "key:value" of inventory and character entries.
std::string writePairEntry(unsigned key, int value);
/// False unless `text` holds both fields, the key unsigned.
bool readPairEntry(const std::string& text, unsigned* key, int* value);

} // namespace qn
