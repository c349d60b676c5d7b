/*
 * Serves a transmitter whose channels describe themselves: the message-type group in a channel's
 * configuration decides its name, its state texts and its link panel. DejTyp reads that group and
 * GenerujCfgProGrafiku turns it into a display code, which ChannelSens and SensPanelSetup hand on
 * together with the common text path. A group of -1 means the channel has none, as 0 is a valid
 * group.
 */
#include "core/devices/transmitters/element_uni_sens.h"

#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace {

constexpr const char* kSensPath = "Base/Sens/";
// Configuration bytes of a channel: message type, flags, message-type group.
constexpr size_t kConfigWithGroup = 3;

// The device's own picture, relative to the program folder.
std::string IdPicture(int32_t id) { return "Img/ID_" + IntToHexStrAnsi(static_cast<uint32_t>(id), 6) + ".bmp"; }

}  // namespace

TTOLKElementUniSens::TTOLKElementUniSens(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

// The low byte of each code repeats its group, as 14 does in 0x0113E00E; a new case should keep to
// that pattern. Groups 8 and 10-13 have no code and give 0.
int32_t TTOLKElementUniSens::GenerujCfgProGrafiku(int32_t aMsgType) {
    switch (aMsgType) {
    case 0: return 0x00004F00;
    case 1: return 0x00804F01;
    case 2: return 0x00004F02;
    case 3: return 0x00804F03;
    case 4: return 0x00008F04;
    case 5: return 0x00000F05;
    case 6: return 0x00000F06;
    case 7: return 0x00C08F07;
    case 9: return 0x0112E009;
    case 14: return 0x0113E00E;
    default: return 0;
    }
}

std::string TTOLKElementUniSens::GroupText(int32_t ObjIndex) {
    return LngText(lngSoubor, "Base/Info/MsgType") +
           IntToHexStrAnsi(static_cast<uint32_t>(DejTypIndex(ObjIndex, false)), 2);
}

std::string TTOLKElementUniSens::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID >= 0 && LabelID <= 3) return WithDevicePrefix(GroupText(LabelID), Popis, PreEn, PreAuto);
    // Label 256 is channel 0 again, here without the device prefix.
    if (LabelID >= 256) return GroupText(LabelID - 256);
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

int32_t TTOLKElementUniSens::Nastaveni(bool Online, int32_t ObjIndex) {
    if (const int32_t refused = TTOLKElement::Nastaveni(Online, ObjIndex); refused != 0) return refused;
    const int32_t result = Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
    // Reached whatever the dialog returned, but not after a refusal above.
    MarkNamesRead();
    return result;
}

int32_t TTOLKElementUniSens::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    // An image shorter than three bytes has no group byte: the type then reads as 0 and the group
    // as -1, even if byte 0 is present.
    if (Kanal->MemConfig.size() < kConfigWithGroup) return ObjMsgType ? 0 : -1;
    return Kanal->MemConfig[ObjMsgType ? 0 : 2];
}

std::string TTOLKElementUniSens::PictureFile() { return IdPicture(ID); }

std::optional<TTxChannelSens> TTOLKElementUniSens::ChannelSens(const TTOLKObject* Kanal) {
    const int32_t group = DejTyp(Kanal, false);
    // Only a missing group ends here; group 8 still gets an entry, with display code 0.
    if (group < 0) return std::nullopt;
    return TTxChannelSens{GenerujCfgProGrafiku(group), kSensPath, std::nullopt};
}

std::optional<TSensPanelSetup> TTOLKElementUniSens::SensPanelSetup(TTOLKObject* ASensObj) {
    // The object's own device supplies both the group and the picture, since the object may belong
    // to another element than this one. Without an object or a parent this element stands in.
    TTOLKElement* device = ASensObj && ASensObj->Parent ? ASensObj->Parent : this;
    const int32_t group = device->DejTyp(ASensObj, false);
    TSensPanelSetup setup;
    setup.SensType = group >= 0 ? GenerujCfgProGrafiku(group) : 0;
    setup.LngPath = kSensPath;
    setup.PictureFile = IdPicture(device->ID);
    return setup;
}

void TTOLKElementUniSens::AdjustNewTxRec(TTOLKObject* /*ASensObj*/, TTOLKTxRec& ATxRec) { ClearAckFlag(ATxRec); }
