/*
 * Keeps a repeater list in step with a 24-bit setting value. Init leaves just the factory entry;
 * Click applies a control's change to the value, fills the list when the setting is active and the
 * list still short, and then looks up the entry to select. A value without an entry gets one of
 * its own, so a click ends with a valid selection. Since indexes shift when the list changes, the
 * view must reload it on TakeListChanged before using the selected index.
 */
#include "core/setup/retr_choice.h"

#include "core/model/hex_texts.h"
#include "core/model/retranslator_value.h"
#include "core/setup/element_setup.h"

namespace {

constexpr int32_t kOn = 0x420000;
constexpr int32_t kOff = 0x820000;
constexpr int32_t kKeptBits = 0x3CFFFF;
constexpr int32_t kEntryMask = 0x3FFFF;
constexpr size_t kFilledSize = 10;  // a list this long holds every group and slot

std::string UnknownText(int32_t value) { return "??" + IntToHexStrAnsi(static_cast<uint32_t>(value), 5) + "??"; }

// Tests bits 23, 22, 17 and 16 together; the setting is on just when they equal those of kOn.
bool IsActive(int32_t value) { return (value & 0xC30000) == kOn; }

}  // namespace

void TRetrChoice::Init(const std::string& factoryText, Rule rule) {
    rule_ = rule;
    opened_.reset();
    entries_.clear();
    entries_.push_back({factoryText, kFactoryEntryValue});
    listChanged_ = true;
}

bool TRetrChoice::TakeListChanged() {
    const bool changed = listChanged_;
    listChanged_ = false;
    return changed;
}

void TRetrChoice::Fill() {
    // A missing value put in before the filling goes: the filled list is looked up afresh.
    if (rule_ != Rule::Standard && entries_.size() > 1) entries_.resize(1);
    entries_.reserve(entries_.size() + kGroups * kSlots);
    for (int32_t g = 0; g < kGroups; ++g) {
        for (int32_t s = 0; s < kSlots; ++s) {
            // Group 1 with slot 2 gives 0x20, 0x10 and 0x04, so the entry's value is 0x20034 once
            // the mask has removed bit 22.
            const int32_t v = (g << 5) | (s << 3) | (1 << s) | kOn;
            entries_.push_back({RetrConfigToText(v, true), v & kEntryMask});
        }
    }
    listChanged_ = true;
}

int32_t TRetrChoice::IndexOf(int32_t value) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].value == value) return static_cast<int32_t>(i);
    return -1;
}

std::string TRetrChoice::MissingText(int32_t value) const {
    switch (rule_) {
    case Rule::Named: return RetrConfigToText(value | 0x400000, true);
    case Rule::Hex: return UnknownText(value);
    case Rule::Standard: break;
    }
    // Entry values lack bit 22, which the on form carries, so it is put back before the value is
    // named.
    return entries_.size() < kFilledSize ? RetrConfigToText(value | 0x400000, true) : UnknownText(value);
}

TRetrChoice::View TRetrChoice::Click(TTOLKElementSetup& setup, Sender sender, bool checked, int32_t selectedIndex) {
    int32_t value = setup.RetrCfgData();
    const int32_t before = value;
    const View view = Click(value, sender, checked, selectedIndex);
    // A plain refresh leaves the value alone and so writes nothing to the setup.
    if (value != before) setup.SetRetrCfgData(value);
    return view;
}

TRetrChoice::View TRetrChoice::Click(int32_t& retrCfgData, Sender sender, bool checked, int32_t selectedIndex) {
    const int32_t value = retrCfgData;
    if (!opened_) opened_ = value;
    if (sender == Sender::ActiveBox) {
        // Opened with 0x000005, ticking gives 0x420005 and unticking 0x820005; the kept bits and
        // the off state then match, so 0x000005 comes back.
        retrCfgData = (value & kKeptBits) | (checked ? kOn : kOff);
        // Back to what the device held (the box unticked and ticked again, or the other way): its
        // own bytes, not the box's form of them, so that nothing reads as changed.
        if ((retrCfgData & kKeptBits) == (*opened_ & kKeptBits) && IsActive(retrCfgData) == IsActive(*opened_))
            retrCfgData = *opened_;
    } else if (sender == Sender::List && selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < entries_.size()) {
        // The entry replaces the low 18 bits; bits 22 and 23 stay as the box left them.
        retrCfgData = (value & 0xFC0000) | entries_[static_cast<size_t>(selectedIndex)].value;
    }
    View view;
    view.active = (retrCfgData & 0xC30000) == kOn;
    if (view.active && entries_.size() < kFilledSize) Fill();
    const int32_t wanted = retrCfgData & kEntryMask;
    int32_t index = IndexOf(wanted);
    if (index < 0) {
        // Goes in behind the factory entry, which keeps index 0.
        entries_.insert(entries_.begin() + (entries_.empty() ? 0 : 1), Entry{MissingText(wanted), wanted});
        index = entries_.size() == 1 ? 0 : 1;
        listChanged_ = true;
    }
    view.selected = index;
    view.listEnabled = view.active;
    return view;
}
