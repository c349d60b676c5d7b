/*
 * Answers the questions about a push-button transmitter's texts, message type, picture and links
 * largely from device IDs. ConvertVirtualIDtoFull comes before the table lookups by ID, while
 * GetFC picks the family for the texts. Nazev sends label 63 to DeviceTypeText and labels 0 to 3
 * to ChannelText, and leaves the rest to TTOLKElement. ChannelSens and AdjustNewTxRec look up the
 * same display code, so the panel and the acknowledge flag of a new link follow one source.
 */
#include "core/devices/transmitters/element_button4.h"

#include "core/devices/transmitters/button4_tables.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr const char* kSensPath = "Base/Sens/";
constexpr const char* kMsgType00 = "Base/Info/MsgType00";

std::string HexDigit(int32_t value) { return IntToHexStrAnsi(static_cast<uint32_t>(value & 0xF), 1); }

}  // namespace

TTOLKElementButton4::TTOLKElementButton4(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementButton4::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID == 63) return DeviceTypeText(Popis, PreEn, PreAuto);
    if (LabelID >= 0 && LabelID <= 3) return ChannelText(LabelID, Popis, PreEn, PreAuto);
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

std::string TTOLKElementButton4::DeviceTypeText(bool Popis, bool PreEn, bool PreAuto) {
    std::string text = TTOLKElement::Nazev(63, Popis, PreEn, PreAuto);
    const int32_t fullID = ConvertVirtualIDtoFull(ID);
    // Bit 15 is part of the mask, so a family code of 0x538000 does not match case 0x530000 and
    // keeps the common text.
    switch (GetFC(0xFF8000)) {
    case 0x530000: return NazevLngFCIdVar(Popis, fullID, 0x6000, -1, "");
    case 0x5D0000:
    case 0x5F0000:
        if ((fullID & 0xFFFF) >= 0x0300 && (fullID & 0xFFFF) <= 0x05FF)
            text += " - " + TextDef("Base/Info/Firmware/Variant", "Variant") + " 4";
        return text;
    // Bits 12 to 14 of the full ID select the text: with 0x3000 there the key is FCS/FC733, and
    // FCS/FC73 is the alternative.
    case 0x730000: return LngTextAlt(lngSoubor, "FCS/FC73" + HexDigit(fullID >> 12 & 7), "FCS/FC73");
    default: return text;
    }
}

std::string TTOLKElementButton4::ChannelText(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    const int32_t family = GetFC(0xFF8000);
    if (const int32_t offset = Button4GlassNameOffset(ConvertVirtualIDtoFull(ID)); offset >= 0) {
        // The offset moves each glass variant to its own run of names: label 2 with offset 4 reads
        // ChName6. The plain label number is the default text.
        const std::string text = TextDef("TGlazo/Info/ChName" + HexDigit(LabelID + offset), std::to_string(LabelID));
        return WithDevicePrefix(text, Popis, PreEn, PreAuto);
    }
    if (family == 0x730000) {
        // The label, 0 to 3, fits into low bits that the mask leaves clear, so channel 2 of family
        // code 0x731000 looks up 0x731002.
        const TButton4ChannelText row = Button4Fc73ChannelText(LabelID | GetFC(0xFF7000));
        return WithDevicePrefix(TextDef(row.Key, row.Default) + row.Suffix, Popis, PreEn, PreAuto);
    }
    // One text for every channel; with a prefix asked for, the device name stands alone.
    if (PreEn || PreAuto) return Nazev(-1, Popis, false, false);
    return TextDef(kMsgType00, "");
}

int32_t TTOLKElementButton4::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    if (!ObjMsgType) return 0;
    // The first configuration byte wins over the table; only an object without configuration gets
    // its type from the device ID.
    if (!Kanal->MemConfig.empty()) return Kanal->MemConfig[0];
    return Button4MessageType(ConvertVirtualIDtoFull(ID));
}

// Clearing bit 21 with 0xDFFFFF turns family 0x62 into 0x42 and leaves the lower bits of the ID as
// they are.
std::string TTOLKElementButton4::PictureFile() {
    const int32_t fullID = ConvertVirtualIDtoFull(ID);
    if (std::string file = TUniSensGrafika::GetDefImgFile(fullID, false, 0); !file.empty()) return file;
    if (std::string file = Button4SubTypePicture(fullID); !file.empty()) return file;
    // The acknowledged families look like their unacknowledged ones ($40-$47).
    if ((fullID & 0xF80000) == 0x600000) return TUniSensGrafika::GetDefImgFile(fullID & 0xDFFFFF, false, 0);
    return {};
}

std::optional<TTxChannelSens> TTOLKElementButton4::ChannelSens(const TTOLKObject* Kanal) {
    if (!Kanal) return std::nullopt;
    return TTxChannelSens{Button4DisplayCode(ConvertVirtualIDtoFull(Kanal->ID)), kSensPath, std::nullopt};
}

void TTOLKElementButton4::AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) {
    if (!(Button4DisplayCode(ConvertVirtualIDtoFull(ASensObj->ID)) & kSensNeedsAck)) ClearAckFlag(ATxRec);
    ClearButtonBits(ATxRec);
}
