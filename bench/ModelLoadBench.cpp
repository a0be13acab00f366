// Loading a whole project through the model controller's incremental loader, against pugixml's bare
// parse of the same files; and lookups by id and by class. The project (20,000 models of mixed
// classes over about 100 files; 200 models with QN_BENCH_SMOKE) is generated in a temporary folder.
// Both sides are timed in thread CPU time; "ratio" is load time over bare parse time.

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "AllocationCounter.h"
#include "framework/CCAutoreleasePool.h"
#include "framework/CCDictionary.h"
#include "framework/CCFileUtils.h"
#include "model/QNModel.h"
#include "model/QNModelController.h"
#include "shell/ProgramAssembly.h"

namespace {

bool smoke() {
    return std::getenv("QN_BENCH_SMOKE") != nullptr;
}

// The generator picks classes by index modulo 10, so all ten entries are used; the two component
// names must stay in step with isComponent.
const char* const kClasses[] = {
    "QNModelObject",          "QNModelObjectImage",   "QNModelComponentHealth", "QNModelSound",
    "QNModelObjectLabel",     "QNModelObjectButton",  "QNModelAssetObstacle",   "QNModelLevelSection",
    "QNModelObjectAssetUnit", "QNModelComponentMove",
};

bool isComponent(const std::string& className) {
    return className == "QNModelComponentHealth" || className == "QNModelComponentMove";
}

// Builds one property-list pair, e.g. entry("id", "7") gives "<key>id</key><string>7</string>";
// nothing is escaped, so keys and values must not contain markup characters.
std::string entry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

/// A generated project: its data folder and the list of its files.
struct Project {
    // root is the temporary folder, data the folder given to the loader, files every written path
    // in write order, and models the count of generated models including the settings model.
    std::string root;
    std::string data;
    std::vector<std::string> files;
    int models = 0;
};

// A file that cannot be opened is skipped silently; its models are then missing, which the
// model-count check after the load loop reports.
void writeFile(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

const Project& project() {
    // The static lambda builds the project once per process, and all benchmarks share it.
    static Project made = [] {
        Project p;
        char pattern[] = "/tmp/qnbench-model-XXXXXX";
        // mkdtemp rewrites the X's in pattern in place; if it fails, the files go under /tmp
        // itself.
        p.root = mkdtemp(pattern) ? pattern : "/tmp";
        p.data = p.root + "/data";
        mkdir(p.data.c_str(), 0700);
        const int total = smoke() ? 200 : 20000;
        const int filesPerClass = smoke() ? 1 : 10;
        // Models per file: the full run gives 20000 / (10 * 10) = 200 across 200 class files plus
        // the settings file, 201 files in all; smoke gives 200 / 10 = 20 across 21 files.
        const int perFile = total / (10 * filesPerClass);
        const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                 "<key>ROOT</key><array>\n";
        const std::string tail = "</array></dict></plist>\n";

        // The settings model takes id 1, which is why generated ids start at 2.
        std::string settings = head + "<dict>" + entry("className", "QNModelGeneralSettings") +
                               entry("id", "1") + "<key>Application Name</key><dict>" +
                               entry("value", "Bench") + "</dict></dict>" + tail;
        p.files.push_back(p.data + "/QNModelGeneralSettings.0.attributes.xml");
        writeFile(p.files.back(), settings);
        p.models = 1;

        unsigned int id = 2;
        for (int c = 0; c < 10; ++c) {
            for (int f = 0; f < filesPerClass; ++f) {
                std::string attributes = head;
                std::string connections = head;
                for (int m = 0; m < perFile; ++m, ++id) {
                    // Files of one name hold a mix of classes, as exported projects do.
                    const char* className = kClasses[(c + m) % 10];
                    attributes += "<dict>" + entry("className", className) + entry("id", std::to_string(id)) +
                                  "<key>Name</key><dict>" + entry("value", "model " + std::to_string(id)) +
                                  "</dict><key>Position</key><dict>" + entry("value", "{12.000,34.000}") +
                                  "</dict><key>Opacity</key><dict>" + entry("value", "0.500000") +
                                  "</dict></dict>\n";
                    // Objects list the next component model of their file, as placed objects do.
                    connections += "<dict>" + entry("id", std::to_string(id)) + "<key>components</key><array>";
                    // Ids within a file are consecutive, so the component found `next - m` places
                    // ahead has id `id + (next - m)`. E.g. c = 0, m = 0 is QNModelObject with id
                    // 2; index 2 is QNModelComponentHealth, so it lists id 4. Models with no later
                    // component in their file get an empty array.
                    for (int next = m + 1; next < perFile; ++next) {
                        if (isComponent(kClasses[(c + next) % 10])) {
                            connections += "<string>" + std::to_string(id + (unsigned int)(next - m)) + "</string>";
                            break;
                        }
                    }
                    connections += "</array></dict>\n";
                    ++p.models;
                }
                // The file is named after kClasses[c], but its contents mix all classes.
                const std::string stem = p.data + "/" + kClasses[c] + "." + std::to_string(f);
                p.files.push_back(stem + ".attributes.xml");
                writeFile(p.files.back(), attributes + tail);
                p.files.push_back(stem + ".connections.xml");
                writeFile(p.files.back(), connections + tail);
            }
        }
        return p;
    }();
    return made;
}

/// This thread's CPU time in seconds: steadier than the wall clock on a shared machine.
double cpuNow() {
    timespec t{};
    // CLOCK_THREAD_CPUTIME_ID counts only time this thread spent running.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

void BM_LoadProjectVersusBareParse(benchmark::State& state) {
    const Project& p = project();
    qn::assembleProgram();
    QNModelController* controller = QNModelController::sharedModelController();
    double loadTotal = 0.0;
    double parseTotal = 0.0;
    double plistTotal = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        // Each iteration empties the controller first, so every load starts from no models and ids
        // 1 to models are loaded fresh.
        controller->clean();
        qnbench::startCountingAllocations();
        double start = cpuNow();
        // loadNextFile returns false while files remain, so calls counts the steps before the last
        // one.
        int calls = 0;
        while (!controller->loadNextFile(p.data)) ++calls;
        const double load = cpuNow() - start;
        allocations += qnbench::stopCountingAllocations();
        benchmark::DoNotOptimize(calls);

        start = cpuNow();
        std::size_t nodes = 0;
        for (const std::string& file : p.files) {
            pugi::xml_document doc;
            // The node count exists only so the parse has a result that DoNotOptimize can keep.
            if (doc.load_file(file.c_str())) nodes += (std::size_t)(doc.first_child() ? 1 : 0);
        }
        const double parse = cpuNow() - start;
        benchmark::DoNotOptimize(nodes);

        // The property-list reader alone, to see what the models add on top of it.
        start = cpuNow();
        for (const std::string& file : p.files) {
            cocos2d::CCDictionary* dict =
                cocos2d::CCDictionary::createWithContentsOfFileThreadSafe(file.c_str());
            if (dict) dict->release();
        }
        const double plist = cpuNow() - start;

        // With UseManualTime, the reported time per iteration is the model load alone; the bare
        // parse and plist times are reported only through the counters.
        state.SetIterationTime(load);
        loadTotal += load;
        parseTotal += parse;
        plistTotal += plist;
    }
    // Checked once after the last iteration; the full project should hold 1 + 20000 = 20001
    // models.
    if (controller->modelCount() != (std::size_t)p.models) state.SkipWithError("not every model was loaded");
    const double n = (double)state.iterations();
    state.counters["models"] = p.models;
    state.counters["files"] = (double)p.files.size();
    state.counters["load_ms"] = loadTotal / n * 1e3;
    state.counters["pugixml_ms"] = parseTotal / n * 1e3;
    state.counters["plist_ms"] = plistTotal / n * 1e3;
    // Allocations summed over all iterations, then divided per iteration and per model, e.g. over
    // 3 iterations: total / 3 / 20001.
    state.counters["allocs_per_model"] = (double)allocations / n / p.models;
    // Above 1 means the model load takes longer than pugixml's parse of the same files.
    state.counters["ratio"] = parseTotal > 0 ? loadTotal / parseTotal : 0.0;
    controller->clean();
}
BENCHMARK(BM_LoadProjectVersusBareParse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

/// The bundled sample's data read through the loader: the bytes the loader reads per millisecond of
/// this thread's time, which is what the loading screen's per-frame byte budget is sized from.
void BM_LoadSampleData(benchmark::State& state) {
    const std::string folder = std::string(QN_SOURCE_DIR) + "/samples/runner/data";
    qn::assembleProgram();
    QNModelController* controller = QNModelController::sharedModelController();
    double total = 0.0;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        controller->clean();
        // The byte counter only grows, so the difference gives this load's bytes; only the last
        // iteration's value is kept.
        const std::uint64_t before = cocos2d::CCFileUtils::totalBytesRead();
        const double start = cpuNow();
        while (!controller->loadNextFile(folder)) {
        }
        const double spent = cpuNow() - start;
        bytes = cocos2d::CCFileUtils::totalBytesRead() - before;
        state.SetIterationTime(spent);
        total += spent;
    }
    const double n = (double)state.iterations();
    state.counters["bytes"] = (double)bytes;
    state.counters["models"] = (double)controller->modelCount();
    // bytes * n / total is bytes per mean iteration time. E.g. 2 MiB read, 20 iterations, 0.4 s in
    // total: 2048 KiB * 20 / 400 ms = 102.4 KiB/ms.
    state.counters["kib_per_ms"] = total > 0 ? (double)bytes * n / 1024.0 / (total * 1e3) : 0.0;
    controller->clean();
}
BENCHMARK(BM_LoadSampleData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LookupByIdAndClass(benchmark::State& state) {
    const Project& p = project();
    qn::assembleProgram();
    QNModelController* controller = QNModelController::sharedModelController();
    controller->clean();
    // Loads the whole project before timing, so the loop measures lookups only.
    while (!controller->loadNextFile(p.data)) {
    }
    unsigned int id = 2;
    std::size_t found = 0;
    for (auto _ : state) {
        // kClasses[id % 10] moves to a different class on each step, so the class lookup is not
        // always the same one.
        found += controller->modelById(id) != nullptr;
        found += controller->firstModelOfClass(kClasses[id % 10]) != nullptr;
        // Wraps back to 2 when id + 1 reaches models; with the full project the ids looked up run
        // from 2 to 20000.
        id = id + 1 < (unsigned int)p.models ? id + 1 : 2;
    }
    benchmark::DoNotOptimize(found);
    // Each iteration makes two lookups, one by id and one by class.
    state.SetItemsProcessed(state.iterations() * 2);
    controller->clean();
}
BENCHMARK(BM_LookupByIdAndClass);

} // namespace
