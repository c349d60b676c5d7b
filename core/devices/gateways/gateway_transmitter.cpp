/*
 * Turns a gateway's radio objects into the texts and panel data that a receiver's link shows. The
 * object's type, taken from ObjType, selects a language path and a display code, and the shared
 * text builder TUniSensGrafika does the wording. For the two emulators a 16-bit code is first read
 * from the link record or from the last message and looked up among the object's sub-channels, and
 * its description goes in front as a tag. The link panel packs the same codes, together with their
 * values, into its item list.
 */
#include "core/devices/gateways/gateway_transmitter.h"

#include <algorithm>
#include <span>

#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// Language paths of the panel's texts.
constexpr const char* kKeyboardPath = "Gatix/KBEmulator/Sens/";
constexpr const char* kPercentPath = "Gatix/PercEmulator/Sens/";
constexpr const char* kDestinationPanelPath = "xxGatix/KBEmulator/Sens/";
constexpr const char* kDestinationStatePath = "ddd";

// Display codes: the link panel, the input text with and without a named sub-channel (the
// latter shows the code), and the state text.
constexpr int32_t kDestinationCode = 13;
constexpr int32_t kKeyboardPanelCode = 0x03420F01;
constexpr int32_t kKeyboardNamedCode = 0x03024F01;
constexpr int32_t kKeyboardUnnamedCode = 0x03424F01;
constexpr int32_t kKeyboardStateCode = 0x03024F01;
constexpr int32_t kPercentPanelCode = 0x03408F07;
constexpr int32_t kPercentNamedCode = 0x03008F07;
constexpr int32_t kPercentUnnamedCode = 0x03408F07;
constexpr int32_t kPercentStateCode = 0x03408F07;

// Where an emulator's last message carries the sub-channel code (big-endian).
constexpr size_t kKeyboardCodeByte = 7;
// With two code bytes from here, a percent message must hold at least 12 usable bytes before its
// sub-channel is named; a keyboard message needs 9.
constexpr size_t kPercentCodeByte = 10;

// Sub-channel codes are 16 bits wide in a link record.
constexpr int32_t kMaxListedCode = 0xFFFF;

// Width of an IP gateway's picture in percent of its height.
constexpr int32_t kWidePicture = 151;

// The bytes of a last message that may be read: DataLength -1 takes byte 0 as the count that
// follows it; never more than the bytes given.
size_t UsableLength(const std::vector<uint8_t>& data, int32_t DataLength) {
    // With -1 and data 3, A, B, C, D the count byte 3 gives length 4, which drops D. Empty data
    // gives 0, so byte 0 is not read.
    if (DataLength == -1) DataLength = data.empty() ? 0 : data[0] + 1;
    // Must come before the cast below, where a negative length would turn into a huge unsigned
    // one.
    if (DataLength <= 0) return 0;
    return std::min(static_cast<size_t>(DataLength), data.size());
}

}  // namespace

bool TTOLKGatewayTransmitter::ObjectSends(const TTOLKObject& o) {
    return o.MemConfig.size() >= 2 && (o.MemConfig[1] & 0x90) == 0x90;
}

std::string TTOLKGatewayTransmitter::ObjectName(int32_t index) const {
    switch (index) {
    case 0: return LngText(lngSoubor, "Gatix/Info/ObjTypeDest");
    case 1: return LngText(lngSoubor, "Gatix/Info/ObjTypeKB");
    case 2: return LngText(lngSoubor, "Gatix/Info/ObjTypeEPercent");
    case 3: return LngText(lngSoubor, "Gatix/Info/ObjTypeTData");
    default: return {};
    }
}

std::string TTOLKGatewayTransmitter::SubChannelTag(const TTOLKObject& o, int32_t code) {
    const TTOLKSubChannel* sub = TTOLKSubChannel::Find(o.SubChannel, code);
    // A sub-channel that is found gives at least "[] ", even with an empty description, so an
    // empty result means that no sub-channel has the code. DejVstupPopis relies on this.
    return sub ? "[" + sub->Popis + "] " : std::string();
}

int32_t TTOLKGatewayTransmitter::NastavNazev(int32_t LabelID, const std::string& InNazev) {
    if (LabelID != -1) return -1;
    return TTOLKTransmitterElement::NastavNazev(LabelID, InNazev);
}

std::string TTOLKGatewayTransmitter::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!Kanal) return "?";
    // Record bytes 5 and 6 form the code with the high byte first: 0x01 and 0x2C give 300. The tag
    // decides the display code: once the sub-channel is named, the named variant is used,
    // otherwise the unnamed one. Without a record there is no tag, so the unnamed code applies.
    auto described = [&](const char* path, int32_t namedCode, int32_t unnamedCode) {
        const std::string tag =
            ATxRec ? SubChannelTag(*Kanal, static_cast<int32_t>(ATxRec->GetRecData(5, 0xFF) << 8 |
                                                                  ATxRec->GetRecData(6, 0xFF)))
                   : std::string();
        return tag + TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, tag.empty() ? unnamedCode : namedCode, path);
    };
    switch (Kanal->ObjType) {
    case kGateObjDestination: return LngText(nullptr, "Info/MsgType0D");
    case kGateObjKeyboard: return described(kKeyboardPath, kKeyboardNamedCode, kKeyboardUnnamedCode);
    case kGateObjPercent: return described(kPercentPath, kPercentNamedCode, kPercentUnnamedCode);
    default: return "?";
    }
}

std::string TTOLKGatewayTransmitter::DejPopisStavuKanalu(const TTOLKObject* Kanal,
                                                         const std::vector<uint8_t>& LastMsgData, int32_t DataLength) {
    if (!Kanal) return "?";
    const size_t length = UsableLength(LastMsgData, DataLength);
    const std::span<const uint8_t> msg(LastMsgData.data(), length);
    auto tagAt = [&](size_t at) {
        // The length test stands before the two reads, because msg covers the usable bytes and not
        // the whole vector.
        return length < at + 2 ? std::string() : SubChannelTag(*Kanal, msg[at] << 8 | msg[at + 1]);
    };
    // The panel's texts only read the channel.
    auto* object = const_cast<TTOLKObject*>(Kanal);
    auto state = [&](const char* path, int32_t code) {
        return TUniSensGrafika::DejPopisStavuKanalu(object, msg, static_cast<int32_t>(length), code, path);
    };
    switch (Kanal->ObjType) {
    case kGateObjDestination: return state(kDestinationStatePath, kDestinationCode);
    case kGateObjKeyboard: return tagAt(kKeyboardCodeByte) + state(kKeyboardPath, kKeyboardStateCode);
    case kGateObjPercent: return tagAt(kPercentCodeByte) + state(kPercentPath, kPercentStateCode);
    default: return "?";
    }
}

std::optional<TTxChannelSens> TTOLKGatewayTransmitter::ChannelSens(const TTOLKObject* Kanal) {
    if (!Kanal) return std::nullopt;
    switch (Kanal->ObjType) {
    case kGateObjDestination: return TTxChannelSens{kDestinationCode, kDestinationPanelPath, std::nullopt};
    case kGateObjKeyboard: return TTxChannelSens{kKeyboardPanelCode, kKeyboardPath, std::nullopt};
    case kGateObjPercent: return TTxChannelSens{kPercentPanelCode, kPercentPath, std::nullopt};
    default: return std::nullopt;
    }
}

std::optional<TSensPanelSetup> TTOLKGatewayTransmitter::SensPanelSetup(TTOLKObject* ASensObj) {
    // The base class decides whether there is a panel at all; the gateway merely adds to an
    // existing setup.
    std::optional<TSensPanelSetup> setup = TTOLKTransmitterElement::SensPanelSetup(ASensObj);
    if (!setup) return setup;
    const int32_t family = GetFC(0xFF0000);
    // The two IP family codes are neighbours, so the range test covers both; for other families
    // the base class's aspect stays.
    if (family >= kFamilyIP && family <= kFamilyIP2) setup->Aspect100 = kWidePicture;
    if (ASensObj->ObjType == kGateObjDestination) return setup;
    for (const TTOLKSubChannel* sub = ASensObj->SubChannel.get(); sub; sub = sub->Next()) {
        // A code beyond 16 bits would run into the bits that hold the value, so such a sub-channel
        // is left out of the list.
        if (sub->Code < 0 || sub->Code > kMaxListedCode) continue;
        // The value rides above the 16-bit code; unsigned, so that a large value wraps.
        const uint32_t value = static_cast<uint32_t>(sub->Code) | (static_cast<uint32_t>(sub->Value()) << 16);
        // Code 5 with value 2 becomes 0x00020005, which is 131077. A value of 0x8000 or more sets
        // the top bit, so the item is then negative as a signed number.
        setup->CodeItems.push_back({sub->Popis, static_cast<int32_t>(value)});
    }
    return setup;
}
