/*
 * Derives the texts, picture, display code and link bits of a glass panel from the low four bits
 * of an ID, its variant. PictureOfID and DisplayCodeOfID take the ID as an argument, while Nazev
 * and AdjustNewTxRec use the element's own. The variant is matched in several separate switches,
 * so a change to one variant has to be followed through each of them.
 */
#include "core/devices/transmitters/element_glazo_rf.h"

#include <filesystem>

#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr const char* kSensPath = "Base/Sens/";
constexpr int32_t kTwoButtons = 0x02000C00;
constexpr int32_t kFourButtons = 0x02000F00;
constexpr int32_t kOneButton = 0x02000800;

std::string HexDigit(int32_t value) { return IntToHexStrAnsi(static_cast<uint32_t>(value & 0xF), 1); }

// The variants without a picture of their own share the picture of their lowest neighbour.
int32_t NormalisedVariant(int32_t variant) {
    switch (variant) {
    case 3:
    case 7:
    case 14:
    case 15: return variant;
    // Variants from 8 up go in pairs and lower ones in fours: 9 becomes 8, 11 becomes 10, 6
    // becomes 4. The cases above are exempt because rounding would merge them with a neighbour, as
    // 3 with 0.
    default: return variant >= 8 ? variant & ~1 : variant & ~3;
    }
}

const char* VariantPicture(int32_t normalised) {
    switch (normalised) {
    case 0: return "Z9_B4_W32.bmp";
    case 3:
    case 8: return "Z9_B4_S22.bmp";
    case 4: return "Z9_B4_W31.bmp";
    case 7: return "Z9_B4_W11.bmp";
    case 10: return "Z9_B4_S21.bmp";
    case 15: return "Z9_B4_S11.bmp";
    // Reached by 12, which also stands for 13, and by 14.
    default: return nullptr;
    }
}

// The bits of byte 4 a new link keeps: the buttons the panel's channels have.
uint8_t ButtonMaskOfVariant(int32_t variant) {
    // The upper four bits are kept in every case. Of the lower four, 0xFC keeps bits 2 and 3, 0xF8
    // keeps bit 3 and 0xF0 keeps none.
    switch (variant) {
    case 0:
    case 1:
    case 2:
    case 8:
    case 9: return 0xFC;
    case 3: return 0xFF;
    case 12:
    case 13:
    case 14:
    case 15: return 0xF0;
    default: return 0xF8;
    }
}

}  // namespace

TTOLKElementGlazoRF::TTOLKElementGlazoRF(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementGlazoRF::PictureOfID(int32_t nID) {
    if (std::string file = TUniSensGrafika::GetDefImgFile(nID, false, 0); !file.empty()) return file;
    const char* name = VariantPicture(NormalisedVariant(nID & 0xF));
    if (!name) return {};
    const std::filesystem::path file = std::filesystem::path(Ctx().programFolder) / "Img" / name;
    std::error_code ec;
    // With the error code overload, a failing file check counts as a missing picture instead of
    // throwing.
    return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

int32_t TTOLKElementGlazoRF::DisplayCodeOfID(int32_t nID) {
    switch (nID & 0xF) {
    case 0:
    case 1:
    case 2:
    case 8:
    case 9: return kTwoButtons;
    case 3: return kFourButtons;
    case 12:
    case 13:
    case 14: return 0;  // no button controls
    default: return kOneButton;
    }
}

std::string TTOLKElementGlazoRF::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    const std::string variant = HexDigit(ID);
    // The text for the variant is looked up first, with the key without a digit as the
    // alternative.
    if (LabelID == 63) return LngTextAlt(lngSoubor, "TGlazo/Info/DeviceTypeDef" + variant, "TGlazo/Info/DeviceTypeDef");
    if (LabelID == 255) return LngTextAlt(lngSoubor, "TGlazo/Info/DeviceDescDef" + variant, "");
    if (LabelID >= 0 && LabelID <= 3) {
        // Label and ID are added and only the low four bits kept, so the names wrap round: label 2
        // on variant 15 gives 17 and reads ChName1.
        const std::string text = TextDef("TGlazo/Info/ChName" + HexDigit(LabelID + ID), std::to_string(LabelID));
        return WithDevicePrefix(text, Popis, PreEn, PreAuto);
    }
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

int32_t TTOLKElementGlazoRF::NastavNazev(int32_t LabelID, const std::string& InNazev) {
    // Only the device's own label, -1, can be set; the channel names are fixed by the variant.
    if (LabelID != -1) return -1;
    return TTOLKTransmitterElement::NastavNazev(LabelID, InNazev);
}

int32_t TTOLKElementGlazoRF::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    if (!ObjMsgType) return 0;
    return Kanal->MemConfig.empty() ? 0 : Kanal->MemConfig[0];
}

std::optional<TTxChannelSens> TTOLKElementGlazoRF::ChannelSens(const TTOLKObject* Kanal) {
    if (!Kanal) return std::nullopt;
    return TTxChannelSens{DisplayCodeOfID(Kanal->ID), kSensPath, std::nullopt};
}

void TTOLKElementGlazoRF::AdjustNewTxRec(TTOLKObject* /*ASensObj*/, TTOLKTxRec& ATxRec) {
    ClearAckFlag(ATxRec);
    // The mask can only clear bits: on variant 4 a byte of 0x0F becomes 0x08, and a bit that was
    // not set stays so.
    if (uint8_t* d = ATxRec.Data()) d[4] &= ButtonMaskOfVariant(ID & 0xF);
}
