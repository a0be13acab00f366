/*
 * Keeps one score record and one checkpoint record per world key in two process-wide maps, and
 * does the snapshot arithmetic on each score record's distance, points and coins items.
 * saveSnapshot, restoreSnapshot and clearCurrent each act on all three items together.
 * discardWorldScores chains them in a fixed order: roll both records back, subtract the world's
 * currents from the game-wide ones, zero the world, then re-snapshot the game-wide record.
 */
#include "world/QNScoreRecords.h"

#include <algorithm>

namespace qn {

void QNScoreRecord::saveSnapshot() {
    for (QNScoreItem* item : {&distance, &points, &coins}) {
        item->hasSnapshot = true;
        item->snapshot = item->current;
    }
}

void QNScoreRecord::restoreSnapshot() {
    for (QNScoreItem* item : {&distance, &points, &coins})
        item->current = item->hasSnapshot ? item->snapshot : 0;
}

// Best only follows current upward and total only grows, so a later restoreSnapshot that lowers
// current leaves both alone. Example: current 40, best 40, add 10 gives current 50 and best 50.
void QNScoreRecord::addDistance(double v) {
    distance.current += v;
    distance.total += v;
    if (distance.current > distance.best) distance.best = distance.current;
}

// The snapshot is set to 0 rather than dropped, so a later restoreSnapshot also yields 0.
void QNScoreRecord::clearCurrent() {
    for (QNScoreItem* item : {&distance, &points, &coins}) {
        item->current = 0;
        item->hasSnapshot = true;
        item->snapshot = 0;
    }
}

void discardWorldScores(QNScoreRecord& global, QNScoreRecord& world) {
    // With one record passed twice, subtracting would zero it against itself; it only rolls back
    // and re-snapshots.
    if (&global == &world) {
        global.restoreSnapshot();
        global.saveSnapshot();
        return;
    }
    // Example: after restoring, global distance 100 and world distance 30 give global 70, which
    // becomes its new snapshot.
    global.restoreSnapshot();
    world.restoreSnapshot();
    QNScoreItem* globalItems[] = {&global.distance, &global.points, &global.coins};
    const QNScoreItem* worldItems[] = {&world.distance, &world.points, &world.coins};
    for (int i = 0; i < 3; ++i)
        globalItems[i]->current = std::max(0.0, globalItems[i]->current - worldItems[i]->current);
    world.clearCurrent();
    global.saveSnapshot();
}

std::map<std::string, QNCheckpointRecord>& checkpointRecords() {
    // Function-local static: built on first call, so the table exists before any caller uses it.
    static std::map<std::string, QNCheckpointRecord> records;
    return records;
}

QNCheckpointRecord& checkpointRecord(const std::string& worldKey) {
    // operator[] inserts a default record for an unknown key, which is why savedCheckpoint uses
    // find instead.
    return checkpointRecords()[worldKey];
}

const QNCheckpointRecord* savedCheckpoint(const std::string& worldKey) {
    if (worldKey.empty()) return nullptr;
    auto found = checkpointRecords().find(worldKey);
    // A record present but with the character at (0, 0) counts as no checkpoint.
    if (found == checkpointRecords().end() || !found->second.exists()) return nullptr;
    return &found->second;
}

std::map<std::string, QNScoreRecord>& scoreRecords() {
    static std::map<std::string, QNScoreRecord> records;
    return records;
}

QNScoreRecord& scoreRecord(const std::string& worldKey) {
    return scoreRecords()[worldKey];
}

} // namespace qn
