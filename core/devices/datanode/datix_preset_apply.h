#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TDatixPreset;
struct TDatixWizardData;

// What a preset offers the node being set up, and applying the chosen parts to it.

struct TDatixPresetItem {
    int32_t Key = 0;
    std::string Text;
};

// The parts the node can take, in the preset's order, with the texts the wizard lists: the data
// channel's settings; the data transmit channels' up to the node's count; variables and
// templates numbered within their capacities.
std::vector<TDatixPresetItem> DatixPresetItems(const TDatixPreset& preset, const TDatixWizardData& data);

// Applies the parts of `keys` in their order. With `clear`, every variable and template leaves
// the record list first. A block part fills its block from configuration byte 0 on, at most the
// block's length; a record part is appended as the next record of its type (so it is numbered
// after those that remain), enabled, with the part's header data, data and note; a variable
// without data is named by its note. A record part past its type's capacity is skipped.
void DatixApplyPreset(const TDatixPreset& preset, const std::vector<int32_t>& keys, bool clear,
                      TDatixWizardData& data);
