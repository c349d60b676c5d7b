// Saves and opens a generated project of 1,000 devices with full memories and 10,000 logged
// messages, and prints each time next to what pugixml alone needs for the same document: saving
// against pugixml's write plus the safe write of the same bytes to disk, opening against
// pugixml's parse of the file. Beside the open it prints the least any open of the document
// through pugixml takes: its parse followed by one pass that visits every node and reads every
// value (each memory row and log line is data the project needs). Each figure is the best of
// several runs, measured side by side. The memory an open holds at its peak is measured in a
// fresh process, so that what the save left behind does not hide it, after one open that is
// thrown away: the first run of a fresh process pages in the program's own code (shared file
// pages, not memory the open holds), which the idle program has already done. "--write FILE"
// only writes the project and "--open FILE [N]" only opens a file (N times), for a profiler.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <pugixml.hpp>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/support/project_builder.h"

namespace {

constexpr int kRuns = 5;
// The options the project reader parses with.
constexpr unsigned kProjectParseFlags =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

template <typename Work>
double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct StringWriter final : pugi::xml_writer {
    std::string& out;
    explicit StringWriter(std::string& o) : out(o) {}
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
    }
    return -1;
}

// The part of the program an open needs: the context, the device-type registry and the
// message layer that decodes restored log lines.
struct Program {
    ProgramContext context;
    ProgramContextScope scope{context};
    TRF868SnifferKernel layer{static_cast<TRF868ComKernel*>(nullptr)};
    explicit Program(const std::string& folder) {
        context.programFolder = folder;
        TTOLKInitElement::FillInitElements();
        context.snifferKernel = &layer;
    }
    ~Program() { context.snifferKernel = nullptr; }
};

// The peak memory of one run of `work` above the use before it, in kB, or -1 when it fails.
template <typename Work>
long PeakAboveBefore(Work work) {
    {
        std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak to the present use
    }
    const long before = StatusKb("VmRSS");
    if (!work()) return -1;
    return StatusKb("VmHWM") - before;
}

// Runs `work` twice in this fresh process and prints the peak memory of the second run above
// the use before it, next to the first run's. Between them the freed heap is handed back, so
// that the second run starts from what an idle program holds.
template <typename Work>
int MeasurePeakMemory(const char* what, const std::string& file, Work work) {
    const long first = PeakAboveBefore(work);
    malloc_trim(0);
    const long peak = PeakAboveBefore(work);
    if (first < 0 || peak < 0) {
        std::printf("%s for the memory figure failed\n", what);
        return 1;
    }
    const auto size = static_cast<double>(std::filesystem::file_size(file));
    const auto times = [size](long kb) { return kb * 1024.0 / size; };
    std::printf("%s peak memory %.1f MB above the idle program: %.2f times the file's size "
                "(first run of the process, with its code paged in: %.2f)\n",
                what, peak / 1024.0, times(peak), times(first));
    return 0;
}

int MeasureOpenMemory(const std::string& file) {
    Program program(std::filesystem::path(file).parent_path().string());
    return MeasurePeakMemory("open", file, [&] {
        TTOLKProjectFile opened;
        return opened.LoadFromFile(file) == kPFLoadOk;
    });
}

// What pugixml's own document of the file holds (parsed as the project reader parses it), for
// comparison: an open holds at least that.
int MeasureParseMemory(const std::string& file) {
    return MeasurePeakMemory("pugixml parse", file, [&] {
        pugi::xml_document doc;
        return static_cast<bool>(doc.load_file(file.c_str(), kProjectParseFlags));
    });
}

void FillProject(TTOLKProjectFile& project) {
    for (int i = 0; i < 1000; ++i) {
        const int32_t id = (i % 2 ? 0x3A0000 : 0xBC0000) + i;
        project_builder::AddDevice(project, id, static_cast<uint32_t>(i));
    }
    project_builder::AddLog(project, 10000);
}

// One pass over a document that reads each name and value once, as any reader of it must.
size_t ReadEveryValue(pugi::xml_node node) {
    size_t chars = std::strlen(node.name()) + std::strlen(node.value());
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        chars += std::strlen(a.name()) + std::strlen(a.value());
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) chars += ReadEveryValue(child);
    return chars;
}

// For a profiler: the generated project written to a file, or one open of a file.
int WriteOnly(const std::string& file) {
    Program program(std::filesystem::path(file).parent_path().string());
    TTOLKProjectFile project;
    FillProject(project);
    return project.SaveToFile(file) == 0 ? 0 : 1;
}

int OpenOnly(const std::string& file, int times) {
    Program program(std::filesystem::path(file).parent_path().string());
    for (int i = 0; i < times; ++i) {
        TTOLKProjectFile opened;
        if (opened.LoadFromFile(file) != kPFLoadOk) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--open-memory") == 0) return MeasureOpenMemory(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--parse-memory") == 0) return MeasureParseMemory(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return WriteOnly(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "--open") == 0) return OpenOnly(argv[2], argc > 3 ? std::atoi(argv[3]) : 1);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorna_bench_project_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "bench.z9c").string();
    const std::string copy = (folder / "pugixml.z9c").string();
    {
        Program program(folder.string());
        TTOLKProjectFile project;
        FillProject(project);

        double save = 1e9, build = 1e9, write = 1e9, serialize = 1e9, safeWrite = 1e9, open = 1e9, parse = 1e9;
        double readAll = 1e9;
        size_t bytes = 0, valueChars = 0;
        int devices = 0, messages = 0;
        for (int run = 0; run < kRuns; ++run) {
            save = std::min(save, Seconds([&] { project.SaveToFile(file); }));
            build = std::min(build, Seconds([&] { project.BuildXmlText(); }));
            const std::string text = *ReadWholeFile(file);
            bytes = text.size();
            pugi::xml_document doc;
            parse = std::min(parse, Seconds([&] { doc.load_buffer(text.data(), text.size()); }));
            {
                pugi::xml_document read;
                readAll = std::min(readAll, Seconds([&] {
                    read.load_buffer(text.data(), text.size(), kProjectParseFlags);
                    valueChars = ReadEveryValue(read);
                }));
            }
            write = std::min(write, Seconds([&] {
                std::string written;
                serialize = std::min(serialize, Seconds([&] {
                    StringWriter writer(written);
                    doc.save(writer, "", pugi::format_raw);
                }));
                safeWrite = std::min(safeWrite, Seconds([&] { WriteFileAtomically(copy, written); }));
            }));
            TTOLKProjectFile opened;
            open = std::min(open, Seconds([&] { opened.LoadFromFile(file); }));
            devices = opened.Elements->Count(15);
            messages = opened.Log->iMessageCount();
        }
        std::printf("project: %d devices, %d log messages, %zu bytes; best of %d runs\n", devices, messages, bytes,
                    kRuns);
        std::printf("save  %8.1f ms   pugixml write + safe write %8.1f ms   ratio %5.2f\n", save * 1e3, write * 1e3,
                    save / write);
        // The safe write waits for the disk, which varies from run to run; the parts show where.
        std::printf("      (document text built in %.1f ms; pugixml write %.1f ms, safe write %.1f ms)\n", build * 1e3,
                    serialize * 1e3, safeWrite * 1e3);
        std::printf("open  %8.1f ms   pugixml parse              %8.1f ms   ratio %5.2f\n", open * 1e3, parse * 1e3,
                    open / parse);
        // No open through pugixml's document can be quicker than this: it is the floor of the
        // ratio above.
        std::printf("      (pugixml parse and one pass reading every node and value, %zu characters: %.1f ms, "
                    "ratio %.2f)\n",
                    valueChars, readAll * 1e3, readAll / parse);
    }
    std::fflush(stdout);
    const std::string command = "'" + std::string(argv[0]) + "' --open-memory '" + file + "'";
    const std::string parseCommand = "'" + std::string(argv[0]) + "' --parse-memory '" + file + "'";
    const int memory = std::system(command.c_str()) | std::system(parseCommand.c_str());
    std::filesystem::remove_all(folder);
    return memory == 0 ? 0 : 1;
}
