#pragma once
// Reads the JSON snapshots that a scripted `dump` writes, with a real JSON parser: a check then
// names a field and its value, so neither a change of spacing nor a matching substring elsewhere
// in the text can break it or make it pass.

#include <string>

#include <nlohmann/json.hpp>

namespace qntest {

/// The snapshot at `path`, parsed. A missing, empty or malformed file (or one that is not a JSON
/// object) fails the running test with the path and the reason, and gives an empty object, so the
/// checks after it fail on their own fields instead of crashing. Index the result through a
/// non-const value: a missing field then reads as null.
nlohmann::json readSnapshot(const std::string& path);

} // namespace qntest
