/*
 * Implements the shared test helpers: scratch folders that delete themselves, file reading, shell
 * quoting, running commands with captured output, launching the player binary headless with a
 * scripted input file, and generating data such as WAV tones and bulk model files. runCommand
 * builds on TempDir and shellQuote, and runPlayer and playScripted build on runCommand. Every
 * player launch therefore goes through the shell, with stdout and stderr redirected into files
 * that are read back after the process ends.
 */
#include "TestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/CCUserDefault.h"

namespace fs = std::filesystem;

namespace qntest {

std::string toneWav(double seconds, int hertz, int rate) {
    // The sample count is rounded: 0.5 s at 22050 Hz gives 11025 samples, which is 22050 data
    // bytes.
    const std::uint32_t samples = (std::uint32_t)std::lround(seconds * rate);
    std::string bytes;
    // Writes value as size little-endian bytes, the byte order that WAV headers and samples use.
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back((char)((value >> (8 * i)) & 0xFF));
    };
    bytes += "RIFF";
    // The RIFF size counts everything after these 8 bytes: 36 header bytes plus the sample data.
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put((std::uint32_t)rate, 4);
    // The byte rate and block align follow from one channel of 2 bytes per sample.
    put((std::uint32_t)rate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double wave = hertz > 0 ? std::sin(2.0 * M_PI * hertz * i / rate) : 0.0;
        // The amplitude 12000 stays inside the int16 range. Casting to int16 and then masking to
        // 16 bits keeps the two's-complement pattern of negative samples.
        put((std::uint32_t)(std::int16_t)std::lround(12000.0 * wave) & 0xFFFF, 2);
    }
    return bytes;
}

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so pattern must be a writable buffer. On
    // failure m_path stays empty and the destructor removes nothing.
    std::string pattern = (fs::temp_directory_path() / "qntest-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    m_path = made ? std::string(made) : std::string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!m_path.empty()) fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& relative) const {
    return m_path + "/" + relative;
}

std::string TempDir::write(const std::string& relative, const std::string& contents) const {
    std::string full = file(relative);
    // An existing folder is not an error for create_directories, so repeated writes into one
    // folder work.
    fs::create_directories(fs::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out << contents;
    return full;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // Searching again from at + 1, rather than from past the match, counts overlaps: "aa" occurs 2
    // times in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string storedValue(const std::string& path, const char* key) {
    // Purging before the read makes the shared instance load from path. Purging after it leaves no
    // instance bound to that file for later callers.
    cocos2d::CCUserDefault::setStoreFilePath(path);
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    std::string value = cocos2d::CCUserDefault::sharedUserDefault()->getStringForKey(key);
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    return value;
}

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        // Inside single quotes only the quote itself is special, so each quote closes the quoting,
        // adds an escaped quote and reopens it: it's becomes 'it'\''s'.
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

RunResult runCommand(const std::string& command, const std::string& workDir) {
    // outDir lives until the output has been read back, then deletes the captured files.
    TempDir outDir;
    std::string outFile = outDir.file("out"), errFile = outDir.file("err");
    std::string full;
    if (!workDir.empty()) full = "cd " + shellQuote(workDir) + " && ";
    // Stdin comes from /dev/null so the child cannot wait on the test's own input.
    full += command + " >" + shellQuote(outFile) + " 2>" + shellQuote(errFile) + " </dev/null";
    int status = std::system(full.c_str());
    RunResult result;
    // A process ended by a signal has no exit status and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    return result;
}

RunResult runPlayer(const std::string& args, const std::string& workDir) {
    // The dummy SDL video and audio drivers let the player run without a display or sound device.
    return runCommand(
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + shellQuote(QN_PLAYER_BINARY) + " " + args, workDir);
}

RunResult playScripted(const TempDir& work, const std::string& project, int frames,
                       const std::string& input) {
    // The script is written before the player starts, since its path is named on the command line.
    const std::string script = work.write("input.txt", input);
    return runPlayer("--headless --frames " + std::to_string(frames) + " --store " +
                         shellQuote(work.file("store.xml")) + " --log " + shellQuote(work.file("log.txt")) +
                         " --input " + shellQuote(script) + " " + shellQuote(project),
                     work.path());
}

std::string sampleProject() { return std::string(QN_SOURCE_DIR) + "/samples/runner"; }

const char* playerBinary() { return QN_PLAYER_BINARY; }

void writeBulkData(const TempDir& game, int files, std::size_t bytesPerFile) {
    static const char* const kClasses[] = {"QNModelObject", "QNModelComponentMove", "QNModelComponentWakeup",
                                           "QNModelComponentDeletionThreshold"};
    constexpr int kClassCount = 4;
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>ROOT</key><array>\n";
    const std::string tail = "</array></dict></plist>\n";
    const std::string padding(400, 'x');
    // Ids rise across all files, so no two generated models share one.
    unsigned id = 100000;
    // Pairs: each attribute file's models get a connection file, as exported projects have.
    for (int pair = 0; 2 * pair < files; ++pair) {
        // Each pair is one attribute file plus, when files allows, its connection file. For
        // example, files = 5 gives pairs 0 to 2, and the last has no connections. The class
        // rotates with each pair.
        const std::string cls = kClasses[pair % kClassCount];
        std::string attributes = head, connections = head;
        // Models are added until the file plus its tail reaches bytesPerFile, so a file may
        // overshoot by up to one model. The connection file gets one entry per model and ends
        // about the same size.
        while (attributes.size() + tail.size() < bytesPerFile) {
            const std::string ids = std::to_string(id++);
            attributes += "<dict><key>className</key><string>" + cls + "</string><key>id</key><string>" + ids +
                          "</string><key>Name</key><dict><key>value</key><string>bulk " + padding +
                          "</string></dict></dict>\n";
            connections += "<dict><key>id</key><string>" + ids + "</string><key>note</key><string>" + padding +
                           "</string></dict>\n";
        }
        // pair / kClassCount numbers the files within each class: pairs 0 to 3 write .0 of each
        // class, and pair 4 writes QNModelObject.1.
        const std::string stem = "data/" + cls + "." + std::to_string(pair / kClassCount);
        game.write(stem + ".attributes.xml", attributes + tail);
        if (2 * pair + 1 < files) game.write(stem + ".connections.xml", connections + tail);
    }
}

// Each line is "<frame> <event>" ending in a newline, so lines can be concatenated into one
// script.
std::string at(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }

std::string press(int frame, const std::string& key) {
    // The release is scheduled one frame later: press(20, "x") gives key down at frame 20 and key
    // up at 21.
    return at(frame, "key down " + key) + at(frame + 1, "key up " + key);
}

} // namespace qntest
