/*
 * Adapts the generic element model to sensors with a PIR, a light sensor and several regulators,
 * where the ID, the object count and feature bits decide what a device offers. DejTyp is the
 * centre: naming, placement and link matching ask it what an object is, and it infers a type from
 * index and object count when the stored one is unknown. Links go from KompatibilniTyp through
 * NewSens to OpenLinkEditor. The panel held in SensGrafika is built by BuildSensPanel, then used
 * by ZapisSnimacData and finally freed by UvolniSnimacPanel.
 */
#include "core/devices/lightreg/element_luvo2.h"

#include <algorithm>
#include <array>
#include <exception>
#include <span>

#include "core/devices/actor_link_text.h"
#include "core/devices/actor_new_link.h"
#include "core/devices/dali_drv_cfg_text.h"
#include "core/devices/lightreg/light_sensor_panel_data.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/popup_obj_cmd.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/value_texts.h"
#include "core/model/workspace_port.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr int32_t kLabelDeviceType = 63;
// The comparisons are strict, so -1000 is a link-feedback object and -999 is not.
constexpr int32_t kLfbIndexLimit = -999;  // objects below are link-feedback objects

// Display codes and text paths of the transmitter panel and texts by object.
constexpr int32_t kPirSensType = 0x3004C02;
constexpr int32_t kPirPanelSimple = 0x3014C02;
constexpr int32_t kPirPanelFull = 0x3010802;
constexpr int32_t kLightSensType = 0x3010006;
constexpr int32_t kRegulatorSensType = 0x3008F04;
constexpr int32_t kDaliRegulatorSensType = 0x3308F04;
constexpr char kPirPath[] = "RxPir/Sens/";
constexpr char kLightPath[] = "Light/Sens/";
constexpr char kRegulatorPath[] = "Regli/Sens/";
constexpr int32_t kUnitLux = 6;

// Model names by ID range, from the language file under "Luvo/Model/" + the range's key.
struct ModelName {
    // Compared for equality, with the whole masked ID in the first table and with the ID cut to
    // its 0xFFF000 part in the second.
    int32_t id;
    const char* key;
};
constexpr std::array kModelNames = {
    ModelName{0x070100, "M070100"}, ModelName{0x070200, "M070200"}, ModelName{0x070300, "M070300"},
    ModelName{0x070400, "M070400"}, ModelName{0x070500, "M070500"}, ModelName{0x070600, "M070600"},
    ModelName{0x070700, "M070700"},
};
constexpr std::array kBlockModelNames = {
    ModelName{0x9E0000, "B9E0000"}, ModelName{0x9E2000, "B9E2000"},
    ModelName{0x9E4000, "B9E4000"}, ModelName{0x9E6000, "B9E6000"},
};
constexpr char kOneRegulatorModelKey[] = "OneRegulator";
constexpr char kModelKeyPath[] = "Luvo/Model/";

bool IsRegulator(int32_t type) { return type == TTOLKElementLuvo2::kObjRegulator || type == TTOLKElementLuvo2::kObjDaliRegulator; }

// Goes from exact IDs to blocks to whole families, so the more specific name wins. An empty result
// means no name is known, and Nazev then falls back to the base class.
std::string DeviceModelName(const LanguageDocument* lng, int32_t id) {
    const auto text = [lng](const char* key) { return LngText(lng, std::string(kModelKeyPath) + key); };
    for (const ModelName& m : kModelNames)
        if (id == m.id) return text(m.key);
    if (id >= 0x070800 && id <= 0x070F00) return "(?)";
    // Drops the low 12 bits so that a block shares one name: 0x9E2300 becomes 0x9E2000 and finds
    // "B9E2000".
    const int32_t block = id & 0xFFF000;
    for (const ModelName& m : kBlockModelNames)
        if (block == m.id) return text(m.key);
    const int32_t family = block & 0xFF0000;
    // Reached by blocks absent from the table. 0x9F1200 is cut to 0x9F1000, has bit 0x1000 set and
    // gets the one-regulator name; 0x9F2000 lacks the bit and stays unnamed.
    if ((family == 0x9E0000 || family == 0x9F0000) && (block & 0x1000) != 0) return text(kOneRegulatorModelKey);
    return {};
}

// Display code and text path of an object's transmitter texts; false for no object of the family.
bool SensTextsOf(int32_t type, int32_t& sensType, const char*& path) {
    if (type == TTOLKElementLuvo2::kObjPir) {
        sensType = kPirSensType;
        path = kPirPath;
    } else if (type == TTOLKElementLuvo2::kObjLight) {
        sensType = kLightSensType;
        path = kLightPath;
    } else if (IsRegulator(type)) {
        // Both regulator types share one display code for texts. The separate DALI code is used
        // for the panel alone.
        sensType = kRegulatorSensType;
        path = kRegulatorPath;
    } else {
        // The output arguments are left untouched here, so callers must check the result before
        // using them.
        return false;
    }
    return true;
}

}  // namespace

TTOLKElementLuvo2::TTOLKElementLuvo2(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

uint32_t TTOLKElementLuvo2::GetFWParams(bool UpdateData) {
    // The retransmission bit from the base class is dropped first and set again below just for the
    // devices that qualify.
    uint32_t flags = TTOLKElement::GetFWParams(UpdateData) & ~0x200u;
    const int32_t masked = GetFC(0xFF8000);
    const int32_t family = (masked >> 16) & 0xFF;
    // Protocol version 10 or higher adds two more flags on top of the basic one.
    auto retransmits = [&] {
        flags |= 0x200;
        if (GetProtocolVersion() >= 10) flags |= 0x1000000 | 0x800000;
    };
    // These families take the second firmware version from configuration byte 30 and never get the
    // retransmission flags. A stored 0x12 becomes 0x120; with 30 bytes or fewer, FW2Ver and its
    // 0x40 flag are not touched here.
    if (family >= 0x94 && family <= 0x97) {
        if (MemConfig.ByteCount() > 30) {
            FW2Ver = MemConfig.Mem[30] * 16;
            flags |= 0x40;
        }
    } else if (family == 0x07 || family == 0x92 || (family >= 0x98 && family <= 0x9F) ||
               (family >= 0xD8 && family <= 0xDA) || masked == 0xDB0000) {
        retransmits();
    } else if (Luvo2Features(this, lf2R2) != 0) {
        // The feature bit is consulted last, for devices whose ID does not settle the question.
        retransmits();
    }
    FWAbleFnc = flags;
    FWAblePNEdit = 0;
    return flags;
}

std::string TTOLKElementLuvo2::GetDebugCFGMEMString() {
    std::string text = TTOLKElement::GetDebugCFGMEMString();
    const std::vector<uint8_t>& m = MemConfig.Mem;
    // Everything below indexes up to byte 31, so a shorter image, or one with a different start,
    // returns the base text alone.
    if (m.size() < 32 || m[0] != 0x20 || m[1] != 0x04) return text;
    // Byte 31 states how much of the block is filled in, and each part below is printed from a
    // certain value on: the version from 2, the two measured bytes from 4, the features from 8.
    const int32_t n = m[31];
    // The version is packed as two four-bit halves: 0x21 prints as "2.1".
    if (n > 1) text += "PIRPLC(" + std::to_string(n) + ") FW2:" + std::to_string(m[30] >> 4) + "." + std::to_string(m[30] & 0x0F);
    if (n >= 4) {
        // Integer arithmetic rounds down: 128 * 100 / 255 prints as 50%.
        text += "; REF:" + std::to_string(m[29]) + "(" + std::to_string(m[29] * 100 / 255) + "%)";
        // Scales 0 to 4095 onto 0 to 3300 mV, also rounding down: 200 prints as about 161 mV.
        text += "; SENS:" + std::to_string(m[28]) + "(~" + std::to_string(m[28] * 3300 / 4095) + "mV)";
    }
    if (n >= 8) {
        // Joins four bytes with the lowest first, so 01 02 00 00 gives 0x201. The top byte is made
        // unsigned before the shift, because a value of 0x80 or more would not fit a signed 32-bit
        // integer.
        const uint32_t features = m[24] | (m[25] << 8) | (m[26] << 16) | (static_cast<uint32_t>(m[27]) << 24);
        text += ";\r\n >> Features:" + Luvo2FeatureNames(features);
    }
    std::string dali;
    DaliDrvCfgMemDebugStr(*this, dali);
    if (!dali.empty()) text += "\r\n  >> " + dali;
    return text;
}

uint32_t TTOLKElementLuvo2::GetTreeDeviceType() {
    uint32_t type = TTOLKElement::GetTreeDeviceType();
    // Takes capabilities away from what the base class reported, depending on the family byte;
    // families not listed keep the base result.
    switch ((IDwithFC() >> 16) & 0xFF) {
        case 0xD8: type &= ~(1u << 22); break;
        case 0xDA:
        case 0x9A: type &= ~((1u << 22) | (1u << 17)); break;
        case 0x9F: type &= ~(1u << 16); break;
        default: break;
    }
    return type;
}

void TTOLKElementLuvo2::BaseMemNumbersUpdate() {
    if (MemBase.ByteCount() >= 32) {
        // Values above 8 are replaced by the device's own count when it is 1 to 8, otherwise by 3.
        // For example, 0xFF with ObjNum 7 becomes 7. This runs before the base update, so that one
        // already finds the corrected bytes.
        if (MemBase.Mem[24] > 8) MemBase.Mem[24] = (IDNum >= 1 && IDNum <= 8) ? IDNum : 3;
        if (MemBase.Mem[25] > 8) MemBase.Mem[25] = (ObjNum >= 1 && ObjNum <= 8) ? ObjNum : 3;
    }
    TTOLKElement::BaseMemNumbersUpdate();
}

// The PIR and the light sensor ignore rdName, whereas a regulator shows it when it is not empty.
std::string TTOLKElementLuvo2::ObjDefName(int32_t LabelID, const std::string& rdName) {
    const std::string regulator = LngText(lngSoubor, "Luvo/Info/ObjTypeRegli");
    switch (LabelID) {
        case 0: return LngText(lngSoubor, "Luvo/Info/ObjTypePir");
        case 1: return LngText(lngSoubor, "Luvo/Info/ObjTypeLight");
        case 2: return rdName.empty() ? regulator : rdName;
        case 3: case 4: case 5: case 6: {
            // Index 4 or 6 can hold the DALI controller instead of a regulator, so the type is
            // asked for before a regulator name is chosen. The controller name takes precedence
            // over rdName.
            const TTOLKObject* o = ObjectOfIndex(LabelID);
            if (o && DejTyp(o, true) == kObjDaliController) return LngText(lngSoubor, "OBJTypes/OBJType08name");
            // The regulator at index 2 carries no number, so index 3 is called number 2 and index
            // 6 number 5.
            return rdName.empty() ? regulator + " " + std::to_string(LabelID - 1) : rdName;
        }
        case 7: return "?";
        default: return TTOLKElement::ObjDefName(LabelID, rdName);
    }
}

std::string TTOLKElementLuvo2::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    // Labels with no special meaning here go straight to the base class. What remains is 0 to 7
    // for objects, 63 for the device type and 256 upwards for object type names.
    if (LabelID < 0 || (LabelID >= 8 && LabelID < kLabelDeviceType) || (LabelID >= 64 && LabelID <= 255))
        return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    if (LabelID == kLabelDeviceType) {
        std::string name = DeviceModelName(lngSoubor, GetFC(0xFF7F00));
        return name.empty() ? TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto) : name;
    }
    if (LabelID <= 7) {
        // An automatic prefix is treated like a requested one.
        if (PreAuto) PreEn = true;
        std::string text = "?";
        // Asked without description or prefix, so that an empty answer shows that the object has
        // no label of its own.
        const std::string label = TTOLKElement::Nazev(LabelID, false, false, false);
        // An unlabelled object gets its default name only if Popis is set; otherwise the text
        // stays "?".
        if (Popis || !label.empty()) text = ObjDefName(LabelID, label);
        if (PreEn) text = TTOLKElement::Nazev(-1, Popis, false, false) + " - " + text;
        return text;
    }
    if (LabelID == 256) return LngText(lngSoubor, "Luvo/Info/ObjTypePir");
    if (LabelID == 257) return LngText(lngSoubor, "Luvo/Info/ObjTypeLight");
    // Labels 258 to 262 stand for objects 2 to 6. The two cases above have already taken 256 and
    // 257, and lower labels never get this far.
    if (LabelID <= 262) {
        const TTOLKObject* o = ObjectOfIndex(LabelID - 256);
        if (o && DejTyp(o, true) == kObjDaliController) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
        std::string text = LngText(lngSoubor, "Luvo/Info/ObjTypeRegli");
        // Numbers are added only when there is more than one regulator position: label 258 gives
        // "[1]" and 260 gives "[3]".
        if (ObjNum > 3) text += " [" + std::to_string(LabelID - 257) + "]";
        return text;
    }
    return "?";
}

TTOLKPlace* TTOLKElementLuvo2::GetUmisteni(int32_t LabelID, bool DecodeData) {
    const TTOLKObject* o = LabelID >= 0 ? ObjectOfIndex(LabelID) : nullptr;
    // A DALI regulator has a placement of its own. Other objects, and labels without an object,
    // are looked up under label -1. Asking DejTyp instead of reading ObjType also covers
    // regulators recognised by their index.
    if (o && DejTyp(o, true) == kObjDaliRegulator) return TTOLKElement::GetUmisteni(LabelID, DecodeData);
    return TTOLKElement::GetUmisteni(-1, DecodeData);
}

int32_t TTOLKElementLuvo2::GetPopupCmdForObj(TTOLKPopupObjCmd& poc, TTOLKObject* selObject) {
    // The commands act on a connected device, so nothing is offered while the workspace is
    // offline.
    if (!selObject || !Ctx().workspacePort().MainOnline()) return -1;
    int32_t result = -1;
    const int32_t type = selObject->ObjType;
    const bool pir = type == kObjPir;
    // The result is whatever the last AddCmd returned, and -1 if the object gets no command.
    if (pir || type == kObjDaliRegulator)
        result = poc.AddCmd(LngText(lngSoubor, "Regli/State/Identification"), "02FD0A", selObject);
    if (pir && FWVer >= 514) {
        const std::string ledTest = LngText(lngSoubor, "RxPir/State/PirLedTest");
        // The two literals join into one hex string whose first byte counts the bytes after it. 58
        // 02 is 0x0258 with the low byte first, that is 600 seconds, matching the 10 minutes in
        // the caption.
        result = poc.AddCmd(ledTest + "(10 min.)", "06FB5802" "0F8019", selObject);
        if (DbgFcnOn()) result = poc.AddCmd(ledTest, "06FBFFFF" "0F8019", selObject);
        result = poc.AddCmd(ledTest + "(off)", "03FB0000", selObject);
    }
    if (pir && FWVer >= 512 && DbgFcnOn()) result = poc.AddCmd("PirDiagTx", "04FD0002FF", selObject);
    return result;
}

TTOLKTxRec* TTOLKElementLuvo2::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    TTOLKTxRec* record = NewActorTxRec(*this, Vystup, Vstup);
    if (!record) return nullptr;
    uint8_t* d = record->Data();
    if (!d) return record;
    static constexpr std::array<uint8_t, 8> kRegulator{0x71, 0x00, 0xB9, 0xA0, 0x04, 0x02, 0x4B, 0x41};
    // Differs from the plain regulator preset in its second and fourth bytes, which land in record
    // bytes 9 and 11.
    static constexpr std::array<uint8_t, 8> kDaliRegulator{0x71, 0xD0, 0xB9, 0x00, 0x04, 0x02, 0x4B, 0x41};
    // Either preset fills record bytes 8 to 15, so the buffer must hold at least 16 bytes. Other
    // output types keep what NewActorTxRec put there.
    if (Vystup->ObjType == kObjRegulator) std::copy(kRegulator.begin(), kRegulator.end(), d + 8);
    else if (Vystup->ObjType == kObjDaliRegulator) std::copy(kDaliRegulator.begin(), kDaliRegulator.end(), d + 8);
    else if (Vystup->ObjType == kObjPir) {
        d[8] = 0x60;  // EXCITE
        d[9] = 0xC0;
    }
    return record;
}

int32_t TTOLKElementLuvo2::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    return OpenLinkEditor(TxRec, SensObj, true);
}

int32_t TTOLKElementLuvo2::OpenLinkEditor(TTOLKTxRec* TxRec, TTOLKObject* SensObj, bool regulators) {
    if (!TxRec || !SensObj || !TxRec->Prvek || TxRec->State == trsDELE || TxRec->State == trsTOER) return -1;
    // Bit n of byte 7 stands for the object with index n.
    const int32_t outputs = TxRec->GetRecData(7, 0xFF);
    const TTOLKObject* output = nullptr;
    // Unlike a lookup by single bit, this accepts several outputs and takes the first match in
    // list order. With 0x0C, objects 2 and 3 both match and the one met earlier is used. The index
    // range test keeps negative indexes, such as those of link-feedback objects, out of the shift.
    for (const TTOLKObject* o = TxRec->Prvek->Objects.get(); o; o = o->Dalsi.get())
        if (o->Index >= 0 && o->Index < 8 && (outputs >> o->Index) & 1) {
            output = o;
            break;
        }
    if (!output) return -1;
    // Outputs such as the light sensor or the DALI controller have no editor and end with -1, as
    // do regulators when the caller excludes them.
    const char* kind = IsRegulator(output->ObjType) ? (regulators ? kRegulatorLinkEditor : nullptr)
                       : output->ObjType == kObjPir ? kPirLinkEditor
                                                    : nullptr;
    if (!kind) return -1;
    return Ctx().settingsDialogs.OpenLinkEditor(kind, *TxRec->Prvek, *TxRec, *SensObj);
}

int32_t TTOLKElementLuvo2::CheckAdvanceFnc(int32_t events, int32_t EvIndex) {
    // The base check runs for its effects; its result is dropped and this method reports 0.
    TTOLKElement::CheckAdvanceFnc(events, EvIndex);
    // Devices with the second regulator generation keep their records in 256-byte pages.
    if (Luvo2Features(this, lf2R2) != 0 && MemConfig.DataAllocType < 256) MemConfig.DataAllocType = 256;
    return 0;
}

int32_t TTOLKElementLuvo2::Nastaveni(bool Online, int32_t ObjIndex) {
    // A nonzero answer stops here and is passed on, so the dialog opens only after NastaveniEx has
    // agreed.
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

int32_t TTOLKElementLuvo2::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                     std::string& PopisFunkce) {
    // Function texts are looked up by record byte 8 in two hex digits, so the regulator preset
    // 0x71 uses "TxFnc71". A missing text gives "?".
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce, [this](const TTOLKTxRec& rec) {
        return LngTextDef(lngSoubor, "TxFnc" + IntToHexStrAnsi(rec.GetRecData(8, 0xFF), 2), "?");
    });
}

std::string TTOLKElementLuvo2::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!Kanal || !ATxRec) return "?";
    // Link-feedback objects are sorted out by index before their type is looked at, because the
    // base class describes them.
    if (Kanal->Index < kLfbIndexLimit) return TTOLKElement::DejVstupPopis(Kanal, ATxRec);
    int32_t sensType = 0;
    const char* path = nullptr;
    if (!SensTextsOf(Kanal->ObjType, sensType, path)) return "?";
    try {
        return TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, sensType, path);
    } catch (const std::exception&) {
        return "?";
    }
}

int32_t TTOLKElementLuvo2::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    const int32_t type = Kanal->ObjType;
    if (ObjMsgType) {
        // A known stored type always wins; the index rules below serve objects whose type is not
        // one of the five.
        if (type == kObjDaliController || IsRegulator(type) || type == kObjPir || type == kObjLight) return type;
        // The controller comes last in the object list: with ObjNum 5 index 4 is the controller,
        // while with ObjNum 7 index 4 is a regulator and index 6 the controller.
        if (Kanal->Index == 4) return ObjNum == 5 ? kObjDaliController : kObjDaliRegulator;
        if (Kanal->Index == 6) return ObjNum == 7 ? kObjDaliController : kObjDaliRegulator;
        return 96;
    }
    // A link-feedback object carries its message type in configuration byte 2, and a configuration
    // too short for that gives -1.
    if (Kanal->Index < kLfbIndexLimit) return Kanal->MemConfig.size() > 2 ? Kanal->MemConfig[2] : -1;
    // An object whose 0x80 configuration flag is not set has no message type. The resulting -1
    // makes KompatibilniTyp refuse it as an input, although its object type can still be queried.
    if (!Kanal->IsObjConfigSet(0x80, 0x80)) return -1;
    if (type == kObjPir) return 2;
    if (type == kObjLight) return 6;
    if (IsRegulator(type)) return 4;
    return -1;
}

std::string TTOLKElementLuvo2::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                   int32_t DataLength) {
    if (!Kanal) return "?";
    int32_t sensType = 0;
    const char* path = nullptr;
    // Types without display texts, the DALI controller among them, end here with "?".
    if (!SensTextsOf(Kanal->ObjType, sensType, path)) return "?";
    try {
        // The panel class reads a copy of its own and only reads the channel.
        const std::vector<uint8_t> message = LastMsgData;
        return TUniSensGrafika::DejPopisStavuKanalu(const_cast<TTOLKObject*>(Kanal), std::span(message), DataLength,
                                                    sensType, path);
    } catch (const std::exception&) {
        return "?";
    }
}

bool TTOLKElementLuvo2::KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) {
    if (!Kanal || !InKanal) return false;
    // The owner of the input object decides its message type, since it may be another class of
    // device with its own rules.
    const int32_t type = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    if (type == 13) return true;
    // Regulators of both types and the PIR accept message types 0 to 7; the light sensor and the
    // controller accept nothing beyond type 13.
    return (IsRegulator(Kanal->ObjType) || Kanal->ObjType == kObjPir) && type >= 0 && type <= 7;
}

int32_t TTOLKElementLuvo2::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                              int32_t UserLevel) {
    // The display code is a parameter of the builder, so a derived class can reuse the rest with a
    // different DALI panel.
    return BuildSensPanel(PPanel, ASensObj, ATxRec, UserLevel, kDaliRegulatorSensType);
}

int32_t TTOLKElementLuvo2::BuildSensPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                          int32_t UserLevel, int32_t daliRegulatorSensType) {
    if (!ASensObj) return -1;
    // Must precede the switch, which would judge a link-feedback object by its type instead of its
    // index.
    if (ASensObj->Index < kLfbIndexLimit) return TTOLKElement::GenerujSnimacPanel(PPanel, ASensObj, ATxRec, UserLevel);
    TSensPanelSetup setup;
    switch (ASensObj->ObjType) {
        case kObjPir: {
            const std::vector<uint8_t>& cfg = ASensObj->MemConfig;
            // Evaluated left to right, so byte 2 is read only if it exists. The full panel needs
            // bit 0x20 clear there and, when a record is given, bit 0x04 clear in its byte 4.
            const bool simple = cfg.size() <= 2 || (cfg[2] & 0x20) != 0 || (ATxRec && ATxRec->GetRecData(4, 0x04) != 0);
            setup.SensType = simple ? kPirPanelSimple : kPirPanelFull;
            setup.LngPath = kPirPath;
            break;
        }
        case kObjLight:
            setup.SensType = kLightSensType;
            setup.LngPath = kLightPath;
            setup.UnitText = UnitCodeToStr(kUnitLux, kUnitTextUnit | kUnitTextPrefix);
            break;
        case kObjRegulator:
        case kObjDaliRegulator:
            setup.SensType = ASensObj->ObjType == kObjRegulator ? kRegulatorSensType : daliRegulatorSensType;
            setup.LngPath = kRegulatorPath;
            break;
        // Nothing has been built at this point, so SensGrafika is unchanged when -1 is returned.
        default: return -1;
    }
    setup.PictureFile = TUniSensGrafika::GetDefImgFile(ID, false, 0);
    // Compares the family byte alone, so 0x971200 counts as 0x970000 and gets the 129 aspect.
    setup.Aspect100 = GetFC(0xFF0000) == 0x970000 ? 129 : 100;
    SensGrafika.Build(PPanel, ASensObj, ATxRec, setup);
    return 1;
}

// Counterpart of BuildSensPanel; it works on the same slot, so panel data has to be written before
// this call.
int32_t TTOLKElementLuvo2::UvolniSnimacPanel() { return ReleaseSensPanels(*this, SensGrafika); }

int32_t TTOLKElementLuvo2::ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) {
    return WriteLightSensorPanelData(SensGrafika, ASensObj, ATxRec, kObjPir);
}
