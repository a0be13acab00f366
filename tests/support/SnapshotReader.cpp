/*
 * Parses the snapshot at path into a JSON object. Every failure reports through ADD_FAILURE, which
 * fails the running test but lets it continue, and returns an empty object.
 */
#include "SnapshotReader.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace qntest {

nlohmann::json readSnapshot(const std::string& path) {
    const std::string text = readFile(path);
    // readFile gives "" for both an unreadable and an empty file, so one message covers both.
    if (text.empty()) {
        ADD_FAILURE() << "no snapshot at " << path << " (missing or empty)";
        return nlohmann::json::object();
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        ADD_FAILURE() << "snapshot " << path << " is not valid JSON: " << error.what() << "\n" << text;
        return nlohmann::json::object();
    }
    if (!parsed.is_object()) {
        ADD_FAILURE() << "snapshot " << path << " is not a JSON object:\n" << text;
        return nlohmann::json::object();
    }
    return parsed;
}

} // namespace qntest
