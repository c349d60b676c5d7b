#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// Where a device class keeps its settings in one memory image or one channel's configuration:
// each setting is some bits of one or more bytes (a flag, a code in four bits, a 16-bit time),
// or a control of the class's setup read and set through the setup's own code (a code that means
// one thing in one mode and another in the next, a byte the setup writes whole).
// A change made on settings never read is laid over the device's own bytes setting by setting:
// a setting the change changed holds the change's whole value, every other the device's; a
// number is never made of bits of two.
struct TSettingPart {
    size_t at = 0;
    uint8_t mask = 0;
};

// A setting as the setup's control sees it: what the control shows of the bytes (nothing where
// the bytes hold no such setting, as a gate in a mode that does not count), and what the control
// does to the bytes when the user picks a value. A control that `movesOthers` is the setup's own
// code, which moves other settings with it as the setup does (a mode that starts its options
// afresh, a long time that takes its filter down): on the device's bytes they move as the same
// pick on them would move them.
struct TSettingControl {
    using TShows = std::function<std::optional<int64_t>(const std::vector<uint8_t>&)>;
    using TPicks = std::function<void(std::vector<uint8_t>&, int64_t)>;

    TSettingControl() = default;
    TSettingControl(TShows shows_, TPicks picks_, bool movesOthers_ = false)
        : shows(std::move(shows_)), picks(std::move(picks_)), movesOthers(movesOthers_) {}

    TShows shows;
    TPicks picks;
    bool movesOthers = false;
};

// The control of a block of `length` bytes that lies `offset` bytes into a larger image (a
// channel's configuration in the object memory).
TSettingControl Shifted(TSettingControl control, size_t offset, size_t length);

struct TSetting {
    TSetting() = default;
    TSetting(std::vector<TSettingPart> settingParts) : parts(std::move(settingParts)) {}  // NOLINT: parts in braces

    std::vector<TSettingPart> parts;
    // Set: the setting is the control's, and `parts` are not looked at.
    TSettingControl control;
    // The change set it whatever the bytes it was made on held (a preset the setup loaded whole):
    // it takes the change's value also where those bytes held that value already.
    bool always = false;
};

class TSettingMap {
public:
    // One setting in the bits `mask` of the byte at `at`.
    TSettingMap& Bits(size_t at, uint8_t mask);
    // One setting over `count` whole bytes from `at` (a word, a float, a text).
    TSettingMap& Bytes(size_t at, size_t count);
    // `count` settings of one byte each from `at`.
    TSettingMap& EachByte(size_t at, size_t count);
    // Each bit of `mask` in the byte at `at` a setting of its own.
    TSettingMap& Flags(size_t at, uint8_t mask);
    // One setting over `count` whole bytes from `at` that the change set whatever they held.
    TSettingMap& Preset(size_t at, size_t count);
    // Each byte's bits of `mask` one setting that the change set whatever the bytes held (what the
    // setup set as a consequence of another setting), moving the settings of those bits with it.
    TSettingMap& Forced(const std::vector<uint8_t>& mask);
    // One setting made of parts the calls above cannot name (a number split over two bytes' halves).
    TSettingMap& Add(TSetting setting);
    // One setting the setup's code shows and sets. Settings are set in the order they are added:
    // a mode before what the mode gives a meaning to.
    TSettingMap& Control(TSettingControl control);
    // The settings of `other` shifted by `offset` bytes (a block of `length` bytes repeated per
    // channel; its controls see the block alone).
    TSettingMap& Append(const TSettingMap& other, size_t offset, size_t length = std::numeric_limits<size_t>::max());
    // The change is laid over these bytes in place of the device's own: the bytes, as the device
    // holds them, the setup read from another channel and wrote here. Bytes of another length
    // (none known) make the change wait.
    TSettingMap& Over(std::vector<uint8_t> bytes);
    // The byte at `low` never above the byte at `high` (a minimum and a maximum level): a lay-over
    // that would put one above the other where the device had them in order is no lay-over.
    TSettingMap& InOrder(size_t low, size_t high);

    const std::vector<TSetting>& Settings() const { return settings_; }
    const std::vector<std::pair<size_t, size_t>>& Orders() const { return orders_; }
    const std::optional<std::vector<uint8_t>>& Over() const { return over_; }
    bool Empty() const { return settings_.empty(); }

private:
    std::vector<TSetting> settings_;
    std::vector<std::pair<size_t, size_t>> orders_;
    std::optional<std::vector<uint8_t>> over_;
};

// The device's bytes (`own`) with the change laid over them setting by setting: each setting the
// change changed (or set `always`) set on the device's bytes to the change's value, in the map's
// order. Nothing (the change waits) when the three differ in length; when the settings the change
// changed, set on the bytes it was made on, do not give what it made (it changed what no setting
// of the map holds, so the class cannot say what it is); when, read again, the result does not
// hold each setting the change changed at the change's value and every other at the device's
// (setting one moved another, or means nothing in the device's mode); or when the lay-over would
// break an order of the map the device kept (a minimum above the maximum nobody set). A map laid
// `Over` other bytes takes those for the device's.
std::optional<std::vector<uint8_t>> LaySettingsOver(const std::vector<uint8_t>& own, const std::vector<uint8_t>& base,
                                                    const std::vector<uint8_t>& made, const TSettingMap& map);
