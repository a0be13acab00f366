#pragma once
// Helpers shared by the tests: temporary folders and files, running the player binary.

#include <cstddef>
#include <string>

namespace qntest {

/// The frame on which a project that the loader reads within one frame's budget (every small test
/// project and the sample) shows its start content: nine frames of splash, the tenth reads the
/// whole project and replaces the scene, the eleventh is the start content's first.
constexpr int kStartContentFrame = 11;

/// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    /// `path()/relative`.
    std::string file(const std::string& relative) const;
    /// Writes `contents` to `path()/relative`, creating folders on the way; returns the full path.
    std::string write(const std::string& relative, const std::string& contents) const;

private:
    std::string m_path;
};

/// A mono 16-bit PCM WAV file of `seconds` at `rate` samples a second: a sine tone of `hertz`
/// (silence for 0). Returns the bytes, to be written with TempDir::write.
std::string toneWav(double seconds, int hertz = 440, int rate = 22050);

/// Whole contents of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

/// How many times `what` stands in `text` (overlapping ones counted).
int occurrences(const std::string& text, const std::string& what);

/// One value of a player's store file ("" when absent), read as the player reads it.
std::string storedValue(const std::string& path, const char* key);

/// Result of running a program to its end.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs `command` through the shell in `workDir` and captures its output and exit status.
RunResult runCommand(const std::string& command, const std::string& workDir = "");

/// Runs the player binary with `args` (already quoted as needed), from `workDir`.
RunResult runPlayer(const std::string& args, const std::string& workDir = "");

/// Plays `project` headless for `frames` frames with the scripted `input`, from `work`, whose
/// "input.txt", "store.xml" and "log.txt" it uses.
RunResult playScripted(const TempDir& work, const std::string& project, int frames, const std::string& input);

/// The bundled sample game's project folder in the source tree.
std::string sampleProject();

/// One line of a scripted-input file: `event` at `frame`.
std::string at(int frame, const std::string& event);
/// A key pressed at `frame` and released at the next one.
std::string press(int frame, const std::string& key);

/// Writes `files` data files of inert models (plain objects and components nothing refers to):
/// attribute files of about `bytesPerFile` bytes, each with a connection file for its models of
/// about the same size, spread over four classes and numbered from 0 in each, with ids from 100000
/// on. Bulk that makes both phases of loading take several frames.
void writeBulkData(const TempDir& game, int files, std::size_t bytesPerFile);

/// The path of the player binary under test.
const char* playerBinary();

/// Quotes a string for the shell.
std::string shellQuote(const std::string& s);

} // namespace qntest
