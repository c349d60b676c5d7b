#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Where a device class keeps its settings in one memory image or one channel's configuration:
// each setting is some bits of one or more bytes (a flag, a code in four bits, a 16-bit time).
// A change made on settings never read is laid over the device's own bytes setting by setting:
// a setting the change changed holds the change's whole value, every other the device's; a
// number is never made of bits of two.
struct TSettingPart {
    size_t at = 0;
    uint8_t mask = 0;
};

struct TSetting {
    std::vector<TSettingPart> parts;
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
    // One setting made of parts the calls above cannot name (a number split over two bytes' halves).
    TSettingMap& Add(TSetting setting);
    // The settings of `other` shifted by `offset` bytes (a block repeated per channel).
    TSettingMap& Append(const TSettingMap& other, size_t offset);
    // The byte at `low` never above the byte at `high` (a minimum and a maximum level): a lay-over
    // that would put one above the other where the device had them in order is no lay-over.
    TSettingMap& InOrder(size_t low, size_t high);

    const std::vector<TSetting>& Settings() const { return settings_; }
    const std::vector<std::pair<size_t, size_t>>& Orders() const { return orders_; }
    bool Empty() const { return settings_.empty(); }

private:
    std::vector<TSetting> settings_;
    std::vector<std::pair<size_t, size_t>> orders_;
};

// The device's bytes with the change laid over them setting by setting. Nothing when the three
// differ in length, when the change changed bits that no setting of the map holds (the class
// cannot say what they are, so neither value may be taken for them), or when the lay-over would
// break an order of the map the device kept (a minimum above the maximum nobody set).
std::optional<std::vector<uint8_t>> LaySettingsOver(const std::vector<uint8_t>& device, const std::vector<uint8_t>& base,
                                                    const std::vector<uint8_t>& made, const TSettingMap& map);
