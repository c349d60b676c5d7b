#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TTOLKElementSetup;

// The repeater setting of a setup dialog (base-memory bytes 29-31 of the shadow):
// the on/off box and the list of repeater entries, each carrying the low 18 bits of
// the value it selects.
class TRetrChoice {
public:
    struct Entry {
        std::string text;
        int32_t value = 0;
    };
    enum class Sender { None, ActiveBox, List };
    // What the two controls show after a click or refresh.
    struct View {
        bool active = false;
        int32_t selected = -1;
        bool listEnabled = false;
    };

    // How a dialog's list treats a value it does not hold and its first filling.
    enum class Rule {
        // Filled once by appending; a missing value is named as a repeater while the list is
        // short and shown as "??" + five hex digits + "??" once it is filled.
        Standard,
        // Filled afresh from the factory entry; a missing value is always named as a repeater.
        Named,
        // Filled afresh from the factory entry; a missing value is always shown in hex.
        Hex,
    };

    static constexpr int32_t kFactoryEntryValue = 0x20000;
    static constexpr int32_t kGroups = 2048;
    static constexpr int32_t kSlots = 3;

    // Empties the list and puts the device's factory entry in (its text given). The value of the
    // first click after it is the one the dialog opened with: the active box turned back to it
    // gives that value again.
    void Init(const std::string& factoryText, Rule rule = Rule::Standard);
    // The click handler of both controls (sender None: refresh from the shadow).
    View Click(TTOLKElementSetup& setup, Sender sender, bool checked, int32_t selectedIndex);
    // The same over a value of bytes 29-31 a dialog keeps itself.
    View Click(int32_t& retrCfgData, Sender sender, bool checked, int32_t selectedIndex);
    // Puts every group and repeater into the list at once (a dialog that fills it when shown).
    void FillAll() {
        if (entries_.size() < 10) Fill();
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    // Whether the list was changed since the last call (the view must reload it).
    bool TakeListChanged();

private:
    void Fill();
    int32_t IndexOf(int32_t value) const;
    std::string MissingText(int32_t value) const;

    std::vector<Entry> entries_;
    std::optional<int32_t> opened_;
    Rule rule_ = Rule::Standard;
    bool listChanged_ = false;
};
