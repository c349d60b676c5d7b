/*
 * Words the links and states of a code keypad and prepares its link panel, in one of two modes:
 * single keys or numeric codes. The mode is bits 0-6 of byte 0 of the channel's configuration, and
 * DejTyp is where it is read; the texts, the display codes and the panel reach it through
 * SingleKeyMode. Because DejTyp fills in an empty configuration, merely asking for a text can
 * change the channel's stored bytes.
 */
#include "core/devices/transmitters/element_tkbd.h"

#include "core/devices/transmitters/state_message_bytes.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr int32_t kMessageGroup = 1;
// The group code is chosen in the panel's combo.
constexpr int32_t kSingleKeyPanel = 0x03420801;
constexpr int32_t kCodePanel = 0x03420C01;
constexpr int32_t kSingleKeyTexts = 0x03020801;
constexpr int32_t kCodeTexts = 0x03020C01;
constexpr const char* kSingleKeyPath = "TKEYBOARD/SensSingle/";
constexpr const char* kCodePath = "TKEYBOARD/Sens/";
constexpr int32_t kPanelAspect = 140;
// A single-key link reacts to the press of its key (button 1 on).
constexpr uint32_t kKeyPressCondition = 8;
// The configuration an unconfigured channel is given: single-key mode.
constexpr uint8_t kDefaultFlags = 0xD0;

std::string CodePrefix(int32_t code) { return "[" + std::to_string(code) + "] + "; }

}  // namespace

TTOLKElementTKBD::TTOLKElementTKBD(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementTKBD::KeyText(int32_t code) {
    static constexpr const char* kNamedKeys[] = {"ON", "OFF", "ESC"};
    if (code >= 0 && code <= 9) return "\"" + std::to_string(code) + "\"";
    // Code 10 is "ON" and 12 is "ESC"; the bound on kKeyCount keeps the index inside the three
    // names, so both must grow together.
    if (code >= 10 && code < kKeyCount) return std::string("\"") + kNamedKeys[code - 10] + "\"";
    return "?";
}

std::string TTOLKElementTKBD::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID >= 0 && LabelID <= 3) {
        // With a prefix wanted, the device's own name (label -1) stands for the channel; clearing
        // both flags keeps it from being prefixed again.
        if (PreEn || PreAuto) return Nazev(-1, Popis, false, false);
        return TextDef("Base/Info/MsgType00", "");
    }
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

int32_t TTOLKElementTKBD::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    // Answered before the null check, so the group is 1 even without a channel, while the type is
    // then 0.
    if (!ObjMsgType) return kMessageGroup;
    if (!Kanal) return 0;
    if (Kanal->MemConfig.empty()) {
        // Only an object of this keypad is given an image; a foreign one is read as it is.
        for (TTOLKObject* o = Objects.get(); o; o = o->Next())
            if (o == Kanal) o->MemConfig = {kSingleKeyType, kDefaultFlags};
    }
    if (Kanal->MemConfig.empty()) return kSingleKeyType;
    // Bit 7 is ignored, so 0xE9 still reads as 105. Any other value, not just 106, counts as code
    // mode.
    return (Kanal->MemConfig[0] & 0x7F) == kSingleKeyType ? kSingleKeyType : kCodeType;
}

std::string TTOLKElementTKBD::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    // A record without data has no transmitter ID, so it is nobody's.
    if (!Kanal || !ATxRec || ATxRec->GetID() != Kanal->ID) return {};
    const uint32_t condition = ATxRec->GetRecData(4, 0x0F);
    // The code is stored high byte first: 0x04 and 0xD2 give 1234.
    const auto code = static_cast<int32_t>(ATxRec->GetRecData(5, 0xFF) << 8 | ATxRec->GetRecData(6, 0xFF));
    if (SingleKeyMode(Kanal)) return condition != kKeyPressCondition ? "!" : KeyText(code);
    return CodePrefix(code) + TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, kCodeTexts, kCodePath);
}

std::string TTOLKElementTKBD::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                  int32_t DataLength) {
    if (!Kanal) return {};
    const std::optional<uint8_t> high = StateMessageByte(LastMsgData, DataLength, 7);
    const std::optional<uint8_t> low = StateMessageByte(LastMsgData, DataLength, 8);
    // Both bytes are needed; a code made from one of them would name a wrong key.
    if (!high || !low) return "?";
    const int32_t code = *high << 8 | *low;
    const std::string state = TTOLKTransmitterElement::DejPopisStavuKanalu(Kanal, LastMsgData, DataLength);
    return SingleKeyMode(Kanal) ? KeyText(code) + state : CodePrefix(code) + state;
}

std::optional<TTxChannelSens> TTOLKElementTKBD::ChannelSens(const TTOLKObject* Kanal) {
    // Without this check a null channel would pass for code mode, since DejTyp gives 0 for it.
    if (!Kanal) return std::nullopt;
    if (SingleKeyMode(Kanal)) return TTxChannelSens{kSingleKeyTexts, kSingleKeyPath, std::nullopt};
    return TTxChannelSens{kCodeTexts, kCodePath, std::nullopt};
}

std::optional<TSensPanelSetup> TTOLKElementTKBD::SensPanelSetup(TTOLKObject* ASensObj) {
    if (!ASensObj) return std::nullopt;
    TSensPanelSetup setup;
    setup.PictureFile = TUniSensGrafika::GetDefImgFile(ASensObj->ID, false, 0);
    setup.Aspect100 = kPanelAspect;
    if (SingleKeyMode(ASensObj)) {
        setup.SensType = kSingleKeyPanel;
        setup.LngPath = kSingleKeyPath;
        setup.CodeItems.reserve(kKeyCount);
        // Each item pairs its text with the code itself, so "ON" carries 10, the same numbering
        // KeyText reads back.
        for (int32_t key = 0; key < kKeyCount; ++key) setup.CodeItems.push_back({KeyText(key), key});
    } else {
        setup.SensType = kCodePanel;
        setup.LngPath = kCodePath;
        setup.CodeItems.reserve(kCodeCount);
        for (int32_t code = 0; code < kCodeCount; ++code) setup.CodeItems.push_back({std::to_string(code), code});
    }
    return setup;
}

void TTOLKElementTKBD::AdjustNewTxRec(TTOLKObject* /*ASensObj*/, TTOLKTxRec& ATxRec) {
    ClearButtonBits(ATxRec);
    // The code bytes are cleared only where the record has data.
    if (uint8_t* d = ATxRec.Data()) d[5] = d[6] = 0;
}
