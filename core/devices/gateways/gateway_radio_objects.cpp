/*
 * Builds the names and the input and state texts of a gateway's radio objects as free functions
 * that work on the object they are given. The object's type selects a text path and a panel code,
 * and TUniSensGrafika turns these into words. A sub-channel code found in the link record or in
 * the last message puts the name of that sub-channel in front. An empty optional means that the
 * object is null or of a type not handled here, so a caller can tell this from an empty text.
 */
#include "core/devices/gateways/gateway_radio_objects.h"

#include <algorithm>
#include <span>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// The bytes of a last message that may be read: DataLength -1 takes byte 0 as the count
// that follows it; never more than the bytes given.
size_t UsableLength(const std::vector<uint8_t>& data, int32_t DataLength) {
    // With -1, a first byte of 5 gives 6, as the count byte itself is included. The empty test has
    // to come before data[0] is read.
    if (DataLength == -1) DataLength = data.empty() ? 0 : data[0] + 1;
    // Must precede the cast below: a negative length would turn into a huge size_t and select the
    // whole buffer.
    if (DataLength <= 0) return 0;
    return std::min(static_cast<size_t>(DataLength), data.size());
}

// The sub-channel tag of the big-endian code at `at`; empty when the message ends before it.
std::string TagFromMessage(const TTOLKObject& o, const std::vector<uint8_t>& data, size_t length, size_t at) {
    // Both code bytes must lie within the usable length, so a tag at 7 needs 9 bytes. Bytes 0x12
    // and 0x34 give code 0x1234.
    if (length < at + 2) return {};
    return GateSubChannelTag(o, data[at] << 8 | data[at + 1]);
}

}  // namespace

std::string GateObjectName(const LanguageDocument* doc, int32_t index) {
    switch (index) {
    case 0: return LngText(doc, "Gatix/Info/ObjTypeDest");
    case 1: return LngText(doc, "Gatix/Info/ObjTypeKB");
    case 2: return LngText(doc, "Gatix/Info/ObjTypeEPercent");
    case 3: return LngText(doc, "Gatix/Info/ObjTypeTData");
    default: return {};
    }
}

// The size test guards the read of byte 1. Bits 7 and 4 must both be set: 0x90 and 0xD0 pass, 0x80
// does not.
bool GateObjectSends(const TTOLKObject& o) { return o.MemConfig.size() >= 2 && (o.MemConfig[1] & 0x90) == 0x90; }

// The trailing blank lets callers put the tag straight in front of a text. A missing sub-channel
// gives an empty string, which the input text below takes as the sign of an unnamed code.
std::string GateSubChannelTag(const TTOLKObject& o, int32_t code) {
    const TTOLKSubChannel* sub = TTOLKSubChannel::Find(o.SubChannel, code);
    return sub ? "[" + sub->Popis + "] " : std::string();
}

std::optional<std::string> GateEmulatorInputText(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!Kanal) return std::nullopt;
    auto described = [&](const char* path, int32_t namedCode, int32_t unnamedCode) {
        const int32_t code = ATxRec ? static_cast<int32_t>(ATxRec->GetRecData(5, 0xFF) << 8 | ATxRec->GetRecData(6, 0xFF))
                                    : -1;
        const std::string tag = ATxRec ? GateSubChannelTag(*Kanal, code) : std::string();
        // The tag also selects the panel code. A sub-channel with an empty name still gives "[] "
        // and so counts as named; without a link record the tag is empty and the unnamed code is
        // used.
        return tag + TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, tag.empty() ? unnamedCode : namedCode, path);
    };
    switch (Kanal->ObjType) {
    case kGateObjDestination: return LngText(nullptr, "Info/MsgType0D");
    case kGateObjKeyboard: return described(kGateKeyboardPath, kGateKeyboardNamedCode, kGateKeyboardUnnamedCode);
    case kGateObjPercent: return described(kGatePercentPath, kGatePercentNamedCode, kGatePercentUnnamedCode);
    default: return std::nullopt;
    }
}

std::optional<std::string> GateEmulatorStateText(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                 int32_t DataLength) {
    if (!Kanal) return std::nullopt;
    // The length is clipped once and then used for the span, the panel call and the tags, so they
    // agree on where the message ends. The span owns nothing and relies on LastMsgData staying in
    // place during the call.
    const size_t length = UsableLength(LastMsgData, DataLength);
    const std::span<const uint8_t> msg(LastMsgData.data(), length);
    // The panel's class function only reads the object.
    auto* object = const_cast<TTOLKObject*>(Kanal);
    auto state = [&](const char* path, int32_t code) {
        return TUniSensGrafika::DejPopisStavuKanalu(object, msg, static_cast<int32_t>(length), code, path);
    };
    switch (Kanal->ObjType) {
    case kGateObjDestination: return state(kGateDestinationStatePath, kGateDestinationCode);
    case kGateObjKeyboard:
        return TagFromMessage(*Kanal, LastMsgData, length, 7) + state(kGateKeyboardPath, kGateKeyboardStateCode);
    case kGateObjPercent:
        // The percent message carries its sub-channel code at bytes 10 and 11, not at 7 and 8 as
        // the keyboard message does. A message shorter than 12 bytes still gets its state text,
        // without the tag.
        return TagFromMessage(*Kanal, LastMsgData, length, 10) + state(kGatePercentPath, kGatePercentStateCode);
    default: return std::nullopt;
    }
}

// Changes the state of the name memory alone; its contents are not touched.
void GateKeepNamesInProject(TTOLKElement& e) { e.MemOBJName.State = msRead; }
