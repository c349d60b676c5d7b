// The communication commands: marking devices for the session kernel, connecting the
// transceiver and its setup.
#include <string>
#include <utility>
#include <vector>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_choice.h"
#include "core/model/unread_change.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/read_all_run.h"
#include "core/workspace/read_marks.h"
#include "core/workspace/write_marks.h"

namespace {

// Transfer states handed to the session kernel.
constexpr int32_t kReadAll = 1;
constexpr int32_t kWriteChanges = 32;
constexpr int32_t kWriteAll = 64;
// Memory states: known, read.
constexpr int32_t kMemKnown = 2;
constexpr int32_t kMemRead = 8;
// Listening ends on the transceiver side too before it is closed.
constexpr int kClosePumps = 10;
constexpr uint32_t kClosePumpMs = 10;
constexpr const char* kReadServiceQuestion = " Načíst u všech přístrojů BASEMEM a SERVISMEM?";

}  // namespace

void TMainCommands::ForEachRemoteDevice(const std::function<void(TTOLKElement&)>& action) const {
    const TTOLKProjectFile* project = TTOLKProjectFile::GetMainProject();
    if (!project || !project->Elements) return;
    for (TTOLKElement* device = project->Elements->FirstElement(); device; device = device->Dalsi.get())
        if (device->IsRCAvailable()) action(*device);
}

int TMainCommands::Ask(const std::string& text) const {
    return Ctx().messagePort().ShowMessage(
        MessageRequestFromFlags(text, shell_.Caption(), MB_YESNOCANCEL | MB_ICONQUESTION));
}

void TMainCommands::MenuKomDownloadClick() {
    if (Ask(LngText(nullptr, "Messages/ReadAllSure")) != mrYes) return;
    std::vector<TTOLKElement*> marked;
    ForEachRemoteDevice([this, &marked](TTOLKElement& device) {
        marked.push_back(&device);
        SetElementState(&device, kReadAll, true);
        // Objects never read stay so; read or changed ones are read again (a change made before
        // the first read is laid over what the device holds).
        for (TTOLKObject* object = device.Objects.get(); object; object = object->Next()) MarkChannelForReading(*object);
    });
    // Read all reads the devices just taken in, and those whose work went on after a Connect,
    // too: their own runs give way to it.
    core_.TakeInRun.Start({});
    core_.ResumeRun.Start({});
    StartRun(core_.ReadAllRun, std::move(marked));
}

void TMainCommands::StartRun(TReadAllRun& run, std::vector<TTOLKElement*> marked,
                             const std::vector<TTOLKElement*>& failed) {
    if (marked.empty() && failed.empty()) {
        // Nothing to do: the run ends at once, and says so.
        TReadAllResult nothing;
        nothing.kind = run.Kind();
        const std::string summary = nothing.Summary();
        shell_.AddTrafficLine(summary);
        shell_.SetStatusText(kStatusPanelLog, summary);
        return;
    }
    // The end of the run is told; until then the line of an earlier run goes.
    shell_.SetStatusText(kStatusPanelLog, "");
    run.Start(std::move(marked));
    for (TTOLKElement* device : failed) run.AddFailed(device, "ReadAll/NothingRead");
}

void TMainCommands::MenuKomUploadClick() {
    std::vector<TTOLKElement*> marked;
    ForEachRemoteDevice([this, &marked](TTOLKElement& device) {
        // Only a device with something to write is followed and counted as written; one with
        // nothing gets no session and keeps the failure its last session left marked.
        // Changes of settings never read from it are left alone: its line in the run says so.
        if (MarkForWriting(SetElementState, device, kWriteChanges) || HoldsUnreadChanges(device))
            marked.push_back(&device);
    });
    StartRun(core_.WriteRun, std::move(marked));
}

void TMainCommands::ToolWriteAllClick() {
    if (Ask(LngText(nullptr, "Messages/WriteAllSure")) != mrYes) return;
    std::vector<TTOLKElement*> marked;
    std::vector<TTOLKElement*> failed;
    ForEachRemoteDevice([this, &marked, &failed](TTOLKElement& device) {
        // Nothing of it read, nothing can be written: it keeps the failure it had, which says
        // why, and counts as not written.
        if (MarkForWriting(SetElementState, device, kWriteAll) || HoldsUnreadChanges(device)) marked.push_back(&device);
        else failed.push_back(&device);
    });
    StartRun(core_.WriteAllRun, std::move(marked), failed);
}

void TMainCommands::MenuKomReadServisClick() {
    if (Ask(LngText(nullptr, kReadServiceQuestion)) != mrYes) return;
    ForEachRemoteDevice([](TTOLKElement& device) {
        for (TTOLKMem* memory : {&device.MemBase, &device.MemServis})
            if (memory->State == kMemRead) memory->State = kMemKnown;
    });
}

void TMainCommands::ToolConnectClick() {
    TRF868ComKernel& transceiver = *core_.KomKernel;
    if (transceiver.Opened()) {
        transceiver.GoSnifferMode = false;
        for (int i = 0; i < kClosePumps; ++i) transceiver.ProcessTimer(kClosePumpMs);
        transceiver.Close();
    } else {
        transceiver.Open(false);
    }
}

void TMainCommands::MenuKomSetupClick() {
    int32_t cfgi = core_.SnifferKernel->CFGI();
    if (core_.KomKernel->Setup(cfgi) == 1) {
        core_.SnifferKernel->SetCFGI(cfgi);
        SettingsChosen();
    }
    shell_.SetStatusText(kStatusPanelSetup, core_.KomKernel->GetSetupString());
}

bool TMainCommands::ToolSetupAccepts(TTOLKElement* device) {
    return device && !device->GetDeviceString(1, 0).empty();
}

void TMainCommands::ToolSetupDragDrop(TTOLKElement* device) {
    if (!ToolSetupAccepts(device)) return;
    const std::string before = core_.KomKernel->GetSetupString();
    core_.KomKernel->ChangeSetupString(device->GetDeviceString(2, 0), true, false);
    if (core_.KomKernel->GetSetupString() != before) SettingsChosen();
    shell_.SetStatusText(kStatusPanelSetup, core_.KomKernel->GetSetupString());
}
