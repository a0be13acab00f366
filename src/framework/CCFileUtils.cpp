/*
 * Gives POSIX file access: existence checks, folder listing, resolving paths against the current
 * directory, whole-file reads and durable writes. Every whole-file read goes through
 * readRegularFile. It accepts only regular files and adds the bytes it returns to a process-wide
 * atomic counter, which totalBytesRead reports. Writes go through writeFileAtomically, which
 * creates missing folders with createDirectories and replaces the target by renaming a synced
 * temporary file over it. The single lazily created instance holds nothing but the writable-path
 * override.
 */
#include "framework/CCFileUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cocos2d {
namespace {

// Made by sharedFileUtils on first use and deleted by purgeFileUtils; the next sharedFileUtils
// call makes a new one.
CCFileUtils* g_fileUtils = nullptr;
/// Every byte any whole-file read has delivered since the process started.
std::atomic<std::uint64_t> g_bytesRead{0};

// Examples: "a/b/c" gives "a/b", "/x" gives "/", and "x" gives ".".
std::string parentOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string errnoText(const char* what, const std::string& path) {
    // Must run straight after the failing call, before anything else can overwrite errno.
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may accept fewer bytes than asked, so the loop moves past what was taken. An
        // interrupted call is retried; any other error stops the loop with errno set.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= (std::size_t)n;
    }
    return true;
}

bool readRegularFile(const std::string& path, std::vector<unsigned char>* bytes) {
    // Cleared first so every failure leaves the vector empty, while clear keeps its capacity.
    bytes->clear();
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    // Only regular files: a directory or a device such as /dev/zero must not be read forever.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // Straight into the buffer up to the size the file has now; a file still growing goes on below.
    bytes->resize((std::size_t)info.st_size);
    std::size_t filled = 0;
    // Reads until the buffer is full or the file ends early. If the file shrank after fstat, the
    // buffer is trimmed to what arrived; for example, st_size 1000 with only 600 bytes left gives
    // a 600-byte result.
    while (filled < bytes->size()) {
        ssize_t n = ::read(fd, bytes->data() + filled, bytes->size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            bytes->clear();
            return false;
        }
        if (n == 0) break;
        filled += (std::size_t)n;
    }
    bytes->resize(filled);
    // The file may have grown past its stat size, so the rest is appended in 64 KiB chunks until
    // read reports end of file.
    unsigned char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            bytes->clear();
            return false;
        }
        if (n == 0) break;
        bytes->insert(bytes->end(), chunk, chunk + n);
    }
    ::close(fd);
    // Counted only on success. Relaxed order suffices for a running total that orders nothing
    // else.
    g_bytesRead.fetch_add(bytes->size(), std::memory_order_relaxed);
    return true;
}

} // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
    if (!g_fileUtils) g_fileUtils = new CCFileUtils();
    return g_fileUtils;
}

void CCFileUtils::purgeFileUtils() {
    delete g_fileUtils;
    g_fileUtils = nullptr;
}

std::uint64_t CCFileUtils::totalBytesRead() {
    return g_bytesRead.load(std::memory_order_relaxed);
}

bool CCFileUtils::isFileExist(const std::string& path) const {
    struct stat info;
    // Anything that exists and is not a directory counts, devices included, unlike the
    // regular-file-only reads.
    return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool CCFileUtils::isDirectoryExist(const std::string& path) const {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CCFileUtils::listFolder(const std::string& path, std::vector<std::string>* names) const {
    if (names) names->clear();
    DIR* folder = path.empty() ? nullptr : opendir(path.c_str());
    if (!folder) return false;
    while (const dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (entry->d_type == DT_DIR) continue;
        // Some file systems do not tell the kind of an entry: ask about those one by one.
        if (entry->d_type == DT_UNKNOWN && isDirectoryExist(path + "/" + name)) continue;
        if (names) names->emplace_back(name);
    }
    closedir(folder);
    return true;
}

std::string CCFileUtils::fullPathForFilename(const char* filename) const {
    std::string name = filename ? filename : "";
    if (name.empty() || isAbsolutePath(name)) return name;
    // With a null buffer and size 0, getcwd allocates a buffer of the needed size, freed below. If
    // getcwd fails, the name comes back relative.
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) return name;
    std::string full = cwd;
    std::free(cwd);
    // For example, cwd "/home/p" with "img/a.png" gives "/home/p/img/a.png", and cwd "/" gives
    // "/img/a.png".
    if (full.empty() || full.back() != '/') full.push_back('/');
    return full + name;
}

bool CCFileUtils::readDataFromFile(const std::string& path, std::vector<unsigned char>* bytes) const {
    // A null output vector fails without opening the file.
    return bytes && readRegularFile(path, bytes);
}

std::vector<unsigned char> CCFileUtils::getDataFromFile(const std::string& path, bool* ok) const {
    std::vector<unsigned char> bytes;
    bool read = readRegularFile(path, &bytes);
    if (ok) *ok = read;
    return bytes;
}

unsigned char* CCFileUtils::getFileData(const char* path, const char* mode, unsigned long* size) const {
    (void)mode;
    if (size) *size = 0;
    std::vector<unsigned char> bytes;
    if (!path || !readRegularFile(path, &bytes)) return nullptr;
    // One extra byte holds a 0 terminator, so an empty file still yields a valid 1-byte buffer
    // rather than nullptr.
    unsigned char* buffer = new unsigned char[bytes.size() + 1];
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = 0; // handy for text; not counted in the size
    if (size) *size = (unsigned long)bytes.size();
    return buffer;
}

std::string CCFileUtils::getStringFromFile(const std::string& path) const {
    std::vector<unsigned char> bytes;
    if (!readRegularFile(path, &bytes)) return std::string();
    return std::string(bytes.begin(), bytes.end());
}

std::string CCFileUtils::getWritablePath() const {
    // A path set through setWritablePath wins over the environment and already ends in "/".
    if (!m_writablePath.empty()) return m_writablePath;
    // XDG_DATA_HOME values "/data" and "/data/" both give "/data/" followed by the program's
    // folder name and a slash.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values of XDG_DATA_HOME are invalid and ignored.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + (xdg[std::strlen(xdg) - 1] == '/' ? "" : "/") + "qnplayer/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/qnplayer/";
    return "/tmp/qnplayer/";
}

void CCFileUtils::setWritablePath(const std::string& path) {
    m_writablePath = path;
    // For example, "saves" becomes "saves/". An empty path stays empty, so getWritablePath falls
    // back to the environment.
    if (!m_writablePath.empty() && m_writablePath.back() != '/') m_writablePath.push_back('/');
}

bool CCFileUtils::createDirectories(const std::string& path) const {
    if (path.empty()) return false;
    if (isDirectoryExist(path)) return true;
    std::string parent = parentOf(path);
    // Recursion climbs until an existing folder, ".", or "/" is reached. For example, "a/b/c" with
    // only "a" present creates "a/b" and then "a/b/c".
    if (parent != path && parent != "." && parent != "/" && !createDirectories(parent)) return false;
    if (mkdir(path.c_str(), 0755) == 0) return true;
    // EEXIST counts as success only when what now exists is a directory, which covers another
    // process creating it at the same moment.
    return errno == EEXIST && isDirectoryExist(path);
}

bool CCFileUtils::writeFileAtomically(const std::string& path, const std::string& contents,
                                      std::string* error) const {
    std::string ignored;
    std::string& reason = error ? *error : ignored;
    if (path.empty() || path.back() == '/') {
        reason = "no file name given";
        return false;
    }
    std::string folder = parentOf(path);
    if (!createDirectories(folder)) {
        reason = errnoText("cannot create folder", folder);
        return false;
    }
    // Shared by every call in the process and bumped once per write.
    static unsigned int counter = 0;
    // The process id plus the counter keeps concurrent writers to the same target off one
    // temporary name. O_EXCL makes a leftover file with that name fail instead of being reused.
    std::string temp = path + ".tmp-" + std::to_string((long)getpid()) + "-" + std::to_string(++counter);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = errnoText("cannot create", temp);
        return false;
    }
    bool ok = writeAll(fd, contents.data(), contents.size());
    if (!ok) reason = errnoText("cannot write", temp);
    // The data is synced before the rename, so the final name never points at contents still in
    // flight.
    if (ok && fsync(fd) != 0) {
        reason = errnoText("cannot sync", temp);
        ok = false;
    }
    // close always runs, but its error replaces the reason only when nothing failed earlier.
    if (::close(fd) != 0 && ok) {
        reason = errnoText("cannot close", temp);
        ok = false;
    }
    // rename swaps the target in one step only within one file system, which is why the temporary
    // file sits in the target's own folder.
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        reason = errnoText("cannot rename over", path);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced does not turn the already finished replacement into
    // a failure.
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace cocos2d
