/*
 * Maps each group of the remote to four consecutive codes and uses them for sub-channels, texts,
 * the link panel and new links. DejCODEzID derives a group's first code from a channel ID, while
 * CreateCodeSubChannels derives the same series from the object index. Asking for a channel's
 * label creates the sub-channels. Link records and state messages are described by the code they
 * carry, followed by the base class's text.
 */
#include "core/devices/transmitters/element_remo4x8.h"

#include "core/devices/transmitters/state_message_bytes.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr int32_t kMessageType = 106;
constexpr int32_t kMessageGroup = 1;
// Two buttons, layout 4; the panel chooses the group code with four radio buttons.
constexpr int32_t kTextSensType = 0x03040C01;
constexpr int32_t kPanelSensType = 0x03C40C01;
constexpr int32_t kPanelAspect = 40;
constexpr const char* kSensPath = "Base/Sens/";
constexpr const char* kPanelPath = "Remo4x8/Sens/";
// Byte of a state message that carries the code sent.
constexpr int32_t kMessageCodeByte = 8;

// Only the low byte counts: $A1 and $1A1 both give "A1".
std::string Hex2(int32_t value) { return IntToHexStrAnsi(static_cast<uint32_t>(value) & 0xFF, 2); }

}  // namespace

TTOLKElementRemo4x8::TTOLKElementRemo4x8(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

// The groups lie 16 apart: an ID ending in binary 10 gives $A1 + 32 = $C1.
int32_t TTOLKElementRemo4x8::DejCODEzID(int32_t nID) { return 0xA1 + 16 * (nID & 3); }

std::string TTOLKElementRemo4x8::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    static constexpr const char* kGroupInfo[] = {"Remo4x8/Config/GroupA", "Remo4x8/Config/GroupB",
                                                 "Remo4x8/Config/GroupC", "Remo4x8/Config/GroupD"};
    // The label is its table index plus 256, so 257 reads the text of group B.
    if (LabelID >= 256 && LabelID <= 259) return LngText(lngSoubor, kGroupInfo[LabelID - 256]);
    if (LabelID >= 260) return {};
    if (LabelID >= 0 && LabelID <= 3) CreateCodeSubChannels();
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

void TTOLKElementRemo4x8::CreateCodeSubChannels() {
    for (TTOLKObject* o = Objects.get(); o; o = o->Next()) {
        // An object that has any sub-channel is skipped, so repeated calls add no duplicates; a
        // partly filled object is not completed either.
        if (o->SubChannel) continue;
        for (int32_t i = 1; i <= 4; ++i) {
            // Index 1 gives $B1 to $B4, the codes the panel offers for an ID whose low two bits
            // are 1.
            const int32_t code = 0xA0 + 16 * o->Index + i;
            o->SetSubChannel(code, kMessageType, Hex2(code));
        }
    }
}

int32_t TTOLKElementRemo4x8::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    return ObjMsgType ? kMessageType : kMessageGroup;
}

std::string TTOLKElementRemo4x8::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    // A record without data has no transmitter ID, so it is nobody's.
    if (!Kanal || !ATxRec || ATxRec->GetID() != Kanal->ID) return {};
    // Byte 6 is the low half of the stored code and is enough here, as the groups' codes end at
    // $D4.
    const auto code = static_cast<int32_t>(ATxRec->GetRecData(6, 0xFF));
    return "[" + Hex2(code) + "] " + TTOLKTransmitterElement::DejVstupPopis(Kanal, ATxRec);
}

std::string TTOLKElementRemo4x8::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                     int32_t DataLength) {
    if (!Kanal) return {};
    const std::optional<uint8_t> code = StateMessageByte(LastMsgData, DataLength, kMessageCodeByte);
    // The length is checked before any text is built, so a short message gives "?" without
    // reaching the base class.
    if (!code) return "?";
    return "[" + Hex2(*code) + "] " + TTOLKTransmitterElement::DejPopisStavuKanalu(Kanal, LastMsgData, DataLength);
}

std::optional<TTxChannelSens> TTOLKElementRemo4x8::ChannelSens(const TTOLKObject* Kanal) {
    if (!Kanal) return std::nullopt;
    return TTxChannelSens{kTextSensType, kSensPath, std::nullopt};
}

std::optional<TSensPanelSetup> TTOLKElementRemo4x8::SensPanelSetup(TTOLKObject* ASensObj) {
    // The panel has a display code and language path of its own; those of ChannelSens serve the
    // texts.
    if (!ASensObj) return std::nullopt;
    TSensPanelSetup setup;
    setup.SensType = kPanelSensType;
    setup.LngPath = kPanelPath;
    setup.PictureFile = TUniSensGrafika::GetDefImgFile(ASensObj->ID, false, 0);
    setup.Aspect100 = kPanelAspect;
    const int32_t first = DejCODEzID(ASensObj->ID);
    // The radio buttons run from the group's first code: low ID bits of 3 offer $D1, $D2, $D3 and
    // $D4.
    for (int32_t code = first; code < first + 4; ++code) setup.CodeRadios.push_back({Hex2(code), code});
    return setup;
}

// ASensObj must be given for a record with data, as its ID selects the code.
void TTOLKElementRemo4x8::AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) {
    ClearButtonBits(ATxRec);
    // The code is big-endian over bytes 5-6.
    if (uint8_t* d = ATxRec.Data()) {
        // The high byte is cleared because every group code fits in one byte: group A is stored as
        // $00, $A1.
        d[5] = 0;
        d[6] = static_cast<uint8_t>(DejCODEzID(ASensObj->ID));
    }
}
