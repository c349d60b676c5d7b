// Saves and opens a generated project of 1,000 devices with full memories and 10,000 logged
// messages, and prints each time next to the time pugixml alone needs to write and parse the
// same document; the ratio is the project file's own cost on top of the XML library.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>

#include <pugixml.hpp>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/support/project_builder.h"

namespace {

template <typename Work>
double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    ProgramContext context;
    ProgramContextScope scope(context);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorna_bench_project_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    context.programFolder = folder.string();
    TTOLKInitElement::FillInitElements();
    TRF868SnifferKernel layer(static_cast<TRF868ComKernel*>(nullptr));
    context.snifferKernel = &layer;  // restored log lines are decoded, as in the program

    TTOLKProjectFile project;
    for (int i = 0; i < 1000; ++i) {
        const int32_t id = (i % 2 ? 0x3A0000 : 0xBC0000) + i;
        project_builder::AddDevice(project, id, static_cast<uint32_t>(i));
    }
    project_builder::AddLog(project, 10000);
    const std::string file = (folder / "bench.z9c").string();

    const double save = Seconds([&] { project.SaveToFile(file); });
    const double build = Seconds([&] { project.BuildXmlText(); });
    TTOLKProjectFile opened;
    const double open = Seconds([&] { opened.LoadFromFile(file); });

    const std::string text = *ReadWholeFile(file);
    pugi::xml_document doc;
    const double parse = Seconds([&] { doc.load_buffer(text.data(), text.size()); });
    std::string written;
    struct StringWriter final : pugi::xml_writer {
        std::string& out;
        explicit StringWriter(std::string& o) : out(o) {}
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    };
    const double write = Seconds([&] {
        StringWriter writer(written);
        doc.save(writer, "", pugi::format_raw);
    });

    std::printf("project: %d devices, %d log messages, %zu bytes\n", opened.Elements->Count(15),
                opened.Log->iMessageCount(), text.size());
    std::printf("save  %8.1f ms   pugixml write %8.1f ms   ratio %5.1f\n", save * 1e3, write * 1e3, save / write);
    std::printf("      (document text built in %.1f ms; the rest is the safe write to disk)\n", build * 1e3);
    std::printf("open  %8.1f ms   pugixml parse %8.1f ms   ratio %5.1f\n", open * 1e3, parse * 1e3, open / parse);
    context.snifferKernel = nullptr;
    std::filesystem::remove_all(folder);
    return 0;
}
