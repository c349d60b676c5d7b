// The data node's preset files: the input is a preset file of the work folder's preset folder;
// it is listed, read, its parts offered to a four-channel node and applied with and without
// clearing, and the node's records are written as a preset again.
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_preset.h"
#include "core/devices/datanode/datix_preset_apply.h"
#include "core/devices/datanode/datix_preset_folder.h"
#include "core/devices/datanode/datix_wizard_data.h"
#include "fuzz/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzBegin();
    env.context.workFolder = env.folder.string();
    FuzzWriteFile("ZAVZ9DATIX/preset.xml", FuzzText(data, size));
    DatixListPresets(DatixPresetFolder());

    const TDatixPresetRead read = DatixParsePreset(FuzzText(data, size));
    TTOLKCfgRecord::Head list;
    TDatixWizardData node;
    node.CfgRec = &list;
    node.ObjDataCount = TDatixWizardData::kBlocks;
    for (TDatixObjCfg& block : node.NastaveniDATA) block.Length = TDatixObjCfg::kMaxBytes;
    std::vector<int32_t> keys;
    for (const TDatixPresetItem& item : DatixPresetItems(read.Preset, node)) keys.push_back(item.Key);
    DatixApplyPreset(read.Preset, keys, false, node);
    DatixApplyPreset(read.Preset, keys, true, node);
    DatixParsePreset(DatixPresetXml(read.Preset.Name, node));
    return 0;
}
