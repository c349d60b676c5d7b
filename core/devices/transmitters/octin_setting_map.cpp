#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "core/devices/change_sides.h"
#include "core/devices/device_setup_bytes.h"
#include "core/devices/transmitters/contact_config.h"
#include "core/devices/transmitters/contact_input_editor.h"
#include "core/devices/transmitters/element_octin.h"
#include "core/devices/transmitters/octin_setup.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

using C = TTOLKContactConfig;

using TBytes = std::vector<uint8_t>;

// An input's configuration: the object type, the flags, the mode byte, the period byte and the
// extension word.
constexpr size_t kInputBytes = 6;
constexpr size_t kFlagsByte = 1;
constexpr size_t kPeriodByte = 3;
constexpr size_t kExtensionByte = 4;

constexpr uint8_t Flags(uint32_t mask) { return static_cast<uint8_t>(mask >> 16); }

// The input's bytes as the setup engine keeps them in its block, behind the block's length.
TBytes BlockOf(const TBytes& bytes) {
    TBytes block{static_cast<uint8_t>(bytes.size() + 1)};
    block.insert(block.end(), bytes.begin(), bytes.end());
    return block;
}

// What the contact input dialog edits of input `index`'s bytes, at the level that offers every
// choice: a share source the dialog wrote at an even input (transmission off) stands for its
// pair, which the dialog edits as the pair's destination. Nothing where the bytes are too few.
std::optional<C> EditedCfg(const TBytes& bytes, int32_t index) {
    if (bytes.size() < kInputBytes) return std::nullopt;
    C cfg;
    const bool source = cfg.LoadFromShadowObjConfig(BlockOf(bytes));
    if (source && index % 2 == 0 && !cfg.isTXEN()) {
        cfg.clearBit(C::kShareSrc);
        cfg.setBit(C::kShareDst);
    }
    cfg.SetCfgLevel(true, true);
    return cfg;
}

// The configuration written into input `index`'s bytes as the dialog's OK writes it there: a pair
// chosen at an even input as the pair's share source (the next input holds its destination).
void StoreCfg(TBytes& bytes, C cfg, int32_t index) {
    TBytes block = BlockOf(bytes);
    cfg.SaveToShadowObjConfig(block, index % 2 == 0);
    std::copy(block.begin() + 1, block.end(), bytes.begin());
}

using TCfgShows = std::function<std::optional<int64_t>(const C&)>;
using TCfgPicks = std::function<void(C&, int64_t)>;

// A field of the dialog on input `index`: what it shows of the input's bytes, and the input's
// bytes after the user picks a value there and presses OK.
TSettingControl InputControl(int32_t index, TCfgShows shows, TCfgPicks picks, bool movesOthers) {
    return TSettingControl(
        [index, shows](const TBytes& bytes) -> std::optional<int64_t> {
            const std::optional<C> cfg = EditedCfg(bytes, index);
            return cfg ? shows(*cfg) : std::nullopt;
        },
        [index, picks](TBytes& bytes, int64_t value) {
            std::optional<C> cfg = EditedCfg(bytes, index);
            if (!cfg) return;
            const C before = *cfg;
            picks(*cfg, value);
            if (!cfg->IsEq(before, 0)) StoreCfg(bytes, *cfg, index);
        },
        movesOthers);
}

// The button of the group `first`..`last` the dialog shows chosen (framed), counted from the
// group's first; nothing where the dialog offers none of them as the configuration's (a send type
// while the input does not transmit).
std::optional<int64_t> ChosenOf(const C& cfg, TContactBtn first, TContactBtn last) {
    for (int32_t b = first; b <= last; ++b) {
        C work;
        if (ContactBtnTag(cfg, static_cast<TContactBtn>(b), work) != 0 && work.IsEq(cfg, 0)) return b - first;
    }
    return std::nullopt;
}

// The button of the group counted `option` from `first` pressed, where the dialog offers it.
void PressOption(C& cfg, TContactBtn first, TContactBtn last, int64_t option) {
    if (option < 0 || option > last - first) return;
    PressContactBtn(cfg, static_cast<TContactBtn>(first + option));
}

// A group of buttons of which the dialog frames one.
TSettingControl GroupControl(int32_t index, TContactBtn first, TContactBtn last) {
    return InputControl(
        index, [first, last](const C& c) { return ChosenOf(c, first, last); },
        [first, last](C& c, int64_t v) { PressOption(c, first, last, v); }, true);
}

// A switch button: on or off as the dialog shows it; nothing for a switch of the transmission (the
// acknowledgement, the repetition) while the input does not transmit, where the dialog hides it.
TSettingControl SwitchControl(int32_t index, TContactBtn button, bool ofTransmission) {
    const auto flag = static_cast<uint32_t>(ContactBtnOption(button));
    return InputControl(
        index,
        [flag, ofTransmission](const C& c) -> std::optional<int64_t> {
            if (ofTransmission && !c.isTXEN()) return std::nullopt;
            return c.isSET(flag);
        },
        [button, flag](C& c, int64_t on) {
            if (c.isSET(flag) != (on != 0)) PressContactBtn(c, button);
        },
        true);
}

// The dialog's fields in the order a user reaches them. Each button is the dialog's own code, which
// moves other fields with it: a mode starts them afresh, an input kind (a pair, a button) its
// events, and any press clears an extension word the event type has none of.
std::vector<TSettingControl> InputControls(int32_t index) {
    return {
        GroupControl(index, cbM1, cbM4),
        GroupControl(index, cbKind1A, cbKind2B),
        SwitchControl(index, cbNeg, false),
        GroupControl(index, cbEvent1, cbEvent4),
        SwitchControl(index, cbTxEn, false),
        SwitchControl(index, cbTxAck, true),
        GroupControl(index, cbSType1, cbSType4),
        SwitchControl(index, cbRepeat, true),
        // The track sets the period whether or not the dialog shows it.
        InputControl(
            index, [](const C& c) -> std::optional<int64_t> { return c.TXPERIOD(); },
            [](C& c, int64_t v) { c.setTXPERIOD(static_cast<int32_t>(v)); }, false),
    };
}

TSettingMap ContactInputSettings(const TTOLKObject& input) {
    const std::vector<uint8_t>& base = BaseSide(input.ConfigUnread, input.MemConfig);
    const std::vector<uint8_t>& made = MadeSide(input.ConfigUnread, input.MemConfig);
    TSettingMap map;
    // A field an earlier choice of the change moved to its new value (a period a new mode starts
    // afresh) is no choice of its own: over the device's input it moves, or not, as the dialog
    // moves it there.
    TBytes replayed = base;
    for (const TSettingControl& field : InputControls(input.Index)) {
        const std::optional<int64_t> wanted = field.shows(made);
        const bool reached = field.shows(replayed) == wanted;
        if (wanted && reached && field.shows(base) != wanted) continue;
        if (wanted && !reached) field.picks(replayed, *wanted);
        map.Control(field);
    }
    // What no field shows: the pair's bits as written, the flags the dialog keeps, bit 7 of the
    // period byte and the extension word.
    return map.Flags(kFlagsByte, static_cast<uint8_t>(Flags(C::kShareDst | C::kShareSrc) | 0xE0))
        .Bits(kPeriodByte, static_cast<uint8_t>(~C::kTxPeriodMask))
        .Bytes(kExtensionByte, 2);
}

// One of the analyser's four times, as its track bar shows and sets it: a filter above its long
// time takes the long time up with it, a long time below its filter the filter down.
TSettingControl AnalyserTime(int32_t param) {
    constexpr auto at = static_cast<size_t>(TInpAnalyseCfg::kAddress);
    constexpr auto count = static_cast<size_t>(TInpAnalyseCfg::kBytes);
    const auto word = [](const std::vector<uint8_t>& bytes) {
        TInpAnalyseCfg cfg;
        for (size_t k = 0; k < count; ++k) cfg.Value |= uint32_t{bytes[at + k]} << (8 * k);
        return cfg;
    };
    return TSettingControl(
        [param, word](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (bytes.size() < at + count) return std::nullopt;
            return word(bytes).GetCfgValX(param);
        },
        [param, word](std::vector<uint8_t>& bytes, int64_t value) {
            if (bytes.size() < at + count) return;
            TInpAnalyseCfg cfg = word(bytes);
            cfg.SetCfgValX(param, static_cast<int32_t>(value));
            for (size_t k = 0; k < count; ++k) bytes[at + k] = static_cast<uint8_t>(cfg.Value >> (8 * k));
        },
        true);
}

// The device's bytes of input `index` as the read brought them: the input being met holds them
// now, one met before in this read kept those its change was laid over. Nothing where unknown.
std::optional<TBytes> DevicesInput(const TTOLKObject& input, int32_t index) {
    if (index == input.Index) return input.MemConfig;
    const TTOLKObject* other = input.Parent ? input.Parent->ObjectOfIndex(index) : nullptr;
    if (!other || other->ConfigUnread.laidOver.size() < kInputBytes) return std::nullopt;
    return other->ConfigUnread.laidOver;
}

// The bytes an input written from another's settings is laid over: the input's own with the
// settings of the input the dialog, opened where the change's was, reads on the device (a pure
// share source is read at its pair's destination); the dialog writes those here. Nothing where
// that input's bytes are not known yet.
std::optional<TBytes> CopiedOver(const TTOLKObject& input) {
    const int32_t opened = input.ConfigUnread.from;
    std::optional<TBytes> read = DevicesInput(input, opened);
    if (!read) return std::nullopt;
    if (C cfg; opened < 7 && cfg.LoadFromShadowObjConfig(BlockOf(*read))) {
        const std::optional<TBytes> next = DevicesInput(input, opened + 1);
        if (!next) return std::nullopt;
        if (ContactDialogEditsNext(BlockOf(*read), BlockOf(*next))) read = next;
    }
    if (read->empty() || read->size() != input.MemConfig.size()) return std::nullopt;
    TBytes over = input.MemConfig;
    std::copy(read->begin() + 1, read->end(), over.begin() + 1);
    return over;
}

}  // namespace

TSettingMap TTOLKElementOctin::MemSettings(int32_t MemID) const {
    if (MemID == kMemBase) return BaseSetupSettings(TRetrWrite::Choice, TOptionsWrite::FieldAsClicked);
    TSettingMap map;
    if (MemID != kMemConfig) return map;
    // The four times of the analyser, filters before long times. A time the change's earlier
    // times moved to its new value (a long time a filter took up with it) is no choice of its own:
    // over the device's times it moves, or not, as the setup moves it there.
    const std::vector<uint8_t>& base = BaseSide(MemConfig.Unread, MemConfig.Mem);
    const std::vector<uint8_t>& made = MadeSide(MemConfig.Unread, MemConfig.Mem);
    std::vector<uint8_t> replayed = base;
    for (int32_t param = 0; param < TInpAnalyseCfg::kBytes; ++param) {
        const TSettingControl time = AnalyserTime(param);
        const std::optional<int64_t> wanted = time.shows(made);
        const bool reached = time.shows(replayed) == wanted;
        if (wanted && reached && time.shows(base) != wanted) continue;
        if (wanted && !reached) time.picks(replayed, *wanted);
        map.Control(time);
    }
    return map;
}

TSettingMap TTOLKElementOctin::ConfigSettings(const TTOLKObject& Kanal) const {
    if (Kanal.ObjType != kContactInputType || Kanal.Index < 0) return {};
    TSettingMap map = ContactInputSettings(Kanal);
    // An input the dialog wrote from another's settings: the dialog on the device's bytes reads
    // the other input's, makes the change there and writes the result here, so the change is laid
    // over those (the input's own settings that the change left are not the device's then).
    if (Kanal.ConfigUnread.from >= 0) map.Over(CopiedOver(Kanal).value_or(TBytes{}));
    return map;
}
