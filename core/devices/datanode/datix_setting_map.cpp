#include <algorithm>
#include <optional>

#include "core/devices/change_sides.h"
#include "core/devices/datanode/datix_channel_cfg.h"
#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/devices/datanode/element_datix.h"
#include "core/devices/device_setup_bytes.h"
#include "core/devices/setting_probe.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace {

using D = TDatixObjCfg;

// The record as one side of the change holds it.
D ConfigOf(const std::vector<uint8_t>& bytes) {
    D cfg;
    cfg.Length = static_cast<int32_t>(std::min<size_t>(bytes.size(), D::kMaxBytes));
    std::copy_n(bytes.begin(), cfg.Length, cfg.Bytes.begin());
    return cfg;
}

// A setting whose parts are each a setting of their own (bits a value sets together only with
// some values).
void AddEachPart(TSettingMap& map, const TSetting& setting) {
    for (const TSettingPart& part : setting.parts) map.Bits(part.at, part.mask);
}

// The check sum polynomial or initial value as its edit shows and takes it: a 16-bit word, or at
// 8 bits its low byte alone. The edit reads its text at the width ("0x07" is $07 at 8 bits and
// $0700 at 16, "7" is 7 at both), and the change holds only the number: over a device left at the
// other width what the same typing sets there is unknown, so it is not set (the change waits).
TSettingControl CheckSumWord(bool polynom, bool wide) {
    return TSettingControl(
        [polynom](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            const D cfg = ConfigOf(bytes);
            return polynom ? cfg.CrcPolynom() : cfg.CrcInit();
        },
        [polynom, wide](std::vector<uint8_t>& bytes, int64_t value) {
            D cfg = ConfigOf(bytes);
            if (cfg.Crc16() != wide) return;
            if (polynom) cfg.SetCrcPolynom(static_cast<int32_t>(value));
            else cfg.SetCrcInit(static_cast<int32_t>(value));
            std::copy_n(cfg.Bytes.begin(), std::min<size_t>(bytes.size(), D::kMaxBytes), bytes.begin());
        });
}

// The check sum width list: switching it moves what the polynomial and initial value read.
TSettingControl CheckSumWidth() {
    return TSettingControl([](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> { return ConfigOf(bytes).Crc16() ? 1 : 0; },
                           [](std::vector<uint8_t>& bytes, int64_t wide) {
                               D cfg = ConfigOf(bytes);
                               DatixChannelListChange(cfg, TDatixChannelList::CrcBits, static_cast<int32_t>(wide), true);
                               std::copy_n(cfg.Bytes.begin(), std::min<size_t>(bytes.size(), D::kMaxBytes), bytes.begin());
                           },
                           true);
}

// A protocol preset chosen from the list: it writes bytes 0 to 14 as the preset has them, every
// other setting of those bytes moving with it.
TSettingControl ProtocolPreset() {
    return TSettingControl([](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> { return ConfigOf(bytes).Protocol(); },
                           [](std::vector<uint8_t>& bytes, int64_t preset) {
                               D cfg = ConfigOf(bytes);
                               if (!DatixApplyProtocol(cfg, static_cast<int32_t>(preset))) return;
                               std::copy_n(cfg.Bytes.begin(), std::min<size_t>(bytes.size(), D::kMaxBytes), bytes.begin());
                           },
                           true);
}

// Each list, box and edit of the settings and transmit pages writes its own bits (asked of the
// record's setters). Transmission switched on sets both of its bits, switched off clears one.
// A protocol preset chosen in the change writes bytes 0 to 14 as one value. Whatever a template
// writes besides is a setting of its own per byte.
TSettingMap DataObjectSettings(const TTOLKObject& object) {
    const D base = ConfigOf(BaseSide(object.ConfigUnread, object.MemConfig));
    const D made = ConfigOf(MadeSide(object.ConfigUnread, object.MemConfig));
    TSettingMap map;
    // A protocol preset chosen in the change first: the settings chosen after it go over it.
    const int32_t preset = made.Protocol();
    if (preset != base.Protocol() && DatixProtocolPreset(preset)) map.Control(ProtocolPreset());
    const TSetting on = WrittenBy<D>([](D& c, bool high) { c.SetTxOn(high); });
    if (made.TxOn()) map.Add(on);
    else AddEachPart(map, on);
    map.Add(WrittenBy<D>([](D& c, bool high) { c.SetTxAck(high); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetTxRepeat(high); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetBaudIndex(high ? 0x0F : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetStopBits(high ? 3 : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetWordFormat(high ? 6 : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetParityOdd(high); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetStartDelim(high ? 3 : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetEndDelim(high ? 3 : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetBitReverse(high); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetHandShake(high ? 3 : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetIdleIndex(high ? 0x0F : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetTxBreakIndex(high ? 0x0F : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetCrcType(high ? 0x0F : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetLittleEndian(high); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetCrcHex(high); }))
        .Control(CheckSumWidth())
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetTxSource(high ? 0xFF : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetTxSpacing(high ? 0x0F : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetTxCut(high); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetFastRepeat(high); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetMsgTypeSel(high ? 3 : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetStartChar(high ? 0xFF : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetEndChar(high ? 0xFF : 0); }));
    map.Control(CheckSumWord(true, made.Crc16())).Control(CheckSumWord(false, made.Crc16()));
    // Byte 14: the lock the unlock button clears, and the protocol it locks.
    const TSetting lock = WrittenBy<D>([](D& c, bool high) {
        if (!high) c.Unlock();
    });
    map.Add(lock);
    AddUnheldBits(map, WrittenBy<D>([](D& c, bool high) { c.SetProtocol(high ? 0xFF : 0); }), map);
    TSetting whole;
    for (int32_t i = 0; i < made.Length; ++i) whole.parts.push_back({static_cast<size_t>(i), 0xFF});
    // The check sum words are their controls' own.
    TSettingMap held = map;
    held.Add(WrittenBy<D>([](D& c, bool high) { c.SetCrc16(high); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetCrcPolynom(high ? 0xFFFF : 0); }))
        .Add(WrittenBy<D>([](D& c, bool high) { c.SetCrcInit(high ? 0xFFFF : 0); }));
    AddUnheldBits(map, whole, held);
    return map;
}

}  // namespace

TSettingMap TTOLKElementDatix::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? BaseSetupSettings(TRetrWrite::Choice) : TSettingMap{};
}

TSettingMap TTOLKElementDatix::ConfigSettings(const TTOLKObject& Kanal) const {
    if (Kanal.ObjType == kDatixObjData || Kanal.ObjType == kDatixObjDataTx) return DataObjectSettings(Kanal);
    TSettingMap map;
    // Only a settings template writes a relay's bytes: all of them, one value.
    if (Kanal.ObjType == kDatixObjRelay) map.Bytes(0, MadeSide(Kanal.ConfigUnread, Kanal.MemConfig).size());
    return map;
}
