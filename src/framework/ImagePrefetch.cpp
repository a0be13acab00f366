/*
 * Decodes a list of PNG paths on one worker thread into a table guarded by one mutex, where each
 * path goes from Waiting to Decoded or Failed. The loading thread takes a picture with
 * takePrefetchedPicture, sleeping on the condition variable while its entry still waits; taking
 * erases the entry, so each picture is handed out once. Starting again or stopping joins the
 * worker after its current file and clears the table.
 */
#include "framework/ImagePrefetch.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace qn {
namespace {

enum class Stage { Waiting, Decoded, Failed };

struct Entry {
    Stage stage = Stage::Waiting;
    DecodedPicture picture;
};

struct Prefetch {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Entry> entries;
    bool stopping = false;
    std::thread worker;

    ~Prefetch() { stop(); }

    // The flag is only read between files, so join waits for the decode under way; the flag is
    // reset afterwards so a later start can run.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        if (worker.joinable()) worker.join();
        std::lock_guard<std::mutex> lock(mutex);
        entries.clear();
        stopping = false;
    }

    void run(std::vector<std::string> paths) {
        for (const std::string& path : paths) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
            }
            DecodedPicture picture;
            std::vector<unsigned char> bytes;
            // Reading and decoding run without the lock, so takers of other paths are not held up.
            const bool ok = readFileBytes(path, bytes) && decodePng(bytes.data(), bytes.size(), picture);
            std::lock_guard<std::mutex> lock(mutex);
            auto it = entries.find(path);
            // A path listed twice shares one entry; once the first result was taken, the second
            // decode finds nothing here and is discarded.
            if (it == entries.end()) continue;
            if (ok) {
                it->second.stage = Stage::Decoded;
                it->second.picture = std::move(picture);
            } else {
                it->second.stage = Stage::Failed;
            }
            changed.notify_all();
        }
        // Whatever was not reached counts as not prefetched, so nobody waits for it.
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& entry : entries)
            if (entry.second.stage == Stage::Waiting) entry.second.stage = Stage::Failed;
        changed.notify_all();
    }
};

Prefetch& prefetch() {
    static Prefetch instance;
    return instance;
}

} // namespace

void startImagePrefetch(const std::vector<std::string>& paths) {
    Prefetch& p = prefetch();
    p.stop();
    if (paths.empty()) return;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        for (const std::string& path : paths) p.entries.emplace(path, Entry());
    }
    // The thread gets its own copy of paths, so the caller's vector may change once this returns.
    p.worker = std::thread(&Prefetch::run, &p, paths);
}

bool takePrefetchedPicture(const std::string& path, DecodedPicture& out) {
    Prefetch& p = prefetch();
    std::unique_lock<std::mutex> lock(p.mutex);
    for (;;) {
        auto it = p.entries.find(path);
        if (it == p.entries.end()) return false;
        if (it->second.stage == Stage::Waiting) {
            p.changed.wait(lock);
            continue;
        }
        const bool decoded = it->second.stage == Stage::Decoded;
        if (decoded) out = std::move(it->second.picture);
        p.entries.erase(it);
        return decoded;
    }
}

void stopImagePrefetch() { prefetch().stop(); }

} // namespace qn
