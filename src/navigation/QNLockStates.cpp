/*
 * Keeps two process-wide tables behind function-local statics: lock states by button name, and
 * refresh callbacks under integer handles counting up from 1. Clearing the table runs every
 * callback, so live lock buttons read their state again.
 */
#include "navigation/QNLockStates.h"

#include <vector>

namespace qn {
namespace {

struct Refresh {
    int handle;
    std::function<void()> run;
};

std::vector<Refresh>& refreshes() {
    static std::vector<Refresh> list;
    return list;
}

} // namespace

std::map<std::string, bool>& lockStates() {
    static std::map<std::string, bool> table;
    return table;
}

bool& lockState(const std::string& name) {
    // emplace leaves an existing entry untouched; the returned reference stays valid until the
    // entry is erased, as clearLockStates does.
    return lockStates().emplace(name, true).first->second;
}

int addLockRefresh(std::function<void()> refresh) {
    static int nextHandle = 1;
    refreshes().push_back({nextHandle, std::move(refresh)});
    return nextHandle++;
}

void removeLockRefresh(int handle) {
    auto& list = refreshes();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->handle == handle) {
            list.erase(it);
            return;
        }
    }
}

void refreshAllLocks() {
    // A refresh may register or drop buttons: run a copy.
    std::vector<Refresh> list = refreshes();
    for (const Refresh& entry : list)
        if (entry.run) entry.run();
}

void clearLockStates() {
    lockStates().clear();
    refreshAllLocks();
}

} // namespace qn
