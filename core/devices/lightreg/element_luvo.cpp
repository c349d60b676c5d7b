/*
 * Adapts the generic element model to a sensor with three objects: a PIR, a light sensor and one
 * regulator. The table kObjects ties an object type to its message type, name key, display code
 * and text path, and KindOf is the lookup behind the type, text and panel methods. Link handling
 * starts with KompatibilniTyp, which judges a pairing, NewSens, which creates and presets the
 * record, and SensEdit, which opens an editor for it. The link panel lives in the shared member
 * SensGrafika: GenerujSnimacPanel builds it, ZapisSnimacData works on it and UvolniSnimacPanel
 * releases it, in that order.
 */
#include "core/devices/lightreg/element_luvo.h"

#include <array>
#include <exception>
#include <span>

#include "core/devices/actor_link_text.h"
#include "core/devices/actor_new_link.h"
#include "core/devices/lightreg/light_sensor_panel_data.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/value_texts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// Set in the flags when GetFWParams has filled FW2Ver from the configuration memory.
constexpr uint32_t kSecondFirmwareKnown = 0x40;
constexpr uint32_t kRetransmission = 0x200;
constexpr int32_t kSlaveVersionByte = 30;
constexpr int32_t kObjectTypeNames = 256;  // LabelIDs 256.. name the object types

// Display codes and text paths of the transmitter texts and panel by object.
constexpr int32_t kPirSensType = 0x3004C02;
constexpr int32_t kPirPanelSimple = 0x3014C02;
constexpr int32_t kPirPanelFull = 0x3010802;
constexpr int32_t kLightSensType = 0x3010006;
constexpr int32_t kRegulatorSensType = 0x3008F04;
constexpr char kPirPath[] = "RxPir/Sens/";
constexpr char kLightPath[] = "Light/Sens/";
constexpr char kRegulatorPath[] = "Regli/Sens/";
constexpr int32_t kUnitLux = 6;

// One row per object. objType is compared with the object's ObjType, while msgType is what DejTyp
// reports for link matching. The row order matters too, because Nazev uses the object index as a
// position in the table.
struct ObjectKind {
    int32_t objType;
    int32_t msgType;
    const char* nameKey;
    int32_t sensType;
    const char* path;
};
// By object index: PIR, light sensor, regulator.
constexpr std::array kObjects = {
    ObjectKind{TTOLKElementLuvo::kObjPir, 2, "Luvo/Info/ObjTypePir", kPirSensType, kPirPath},
    ObjectKind{TTOLKElementLuvo::kObjLight, 6, "Luvo/Info/ObjTypeLight", kLightSensType, kLightPath},
    ObjectKind{TTOLKElementLuvo::kObjRegulator, 4, "Luvo/Info/ObjTypeRegli", kRegulatorSensType, kRegulatorPath},
};

// Searches by object type, not by index. The result points into the constant table, so it stays
// valid and must not be freed; null means no object or a foreign type, and callers must test for
// it.
const ObjectKind* KindOf(const TTOLKObject* o) {
    if (!o) return nullptr;
    for (const ObjectKind& k : kObjects)
        if (k.objType == o->ObjType) return &k;
    return nullptr;
}

bool IsLinkTarget(int32_t objType) {
    return objType == TTOLKElementLuvo::kObjPir || objType == TTOLKElementLuvo::kObjRegulator;
}

// Takes bits 16 to 23, so 0x951200 gives 0x95.
int32_t FamilyOf(int32_t maskedId) { return (maskedId >> 16) & 0xFF; }

}  // namespace

TTOLKElementLuvo::TTOLKElementLuvo(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

uint32_t TTOLKElementLuvo::GetFWParams(bool UpdateData) {
    uint32_t flags = TTOLKElement::GetFWParams(UpdateData);
    const int32_t family = FamilyOf(GetFC(0xFF8000));
    // Byte 30 is read after the size test, so at least 31 bytes must be loaded. The shift leaves
    // the low four bits zero: a stored 0x12 becomes 0x120.
    if (family >= 0x94 && family <= 0x97 && MemConfig.ByteCount() > kSlaveVersionByte) {
        FW2Ver = MemConfig.Mem[kSlaveVersionByte] << 4;
        flags |= kSecondFirmwareKnown;
    }
    // Cleared after the base class has run, so a retransmission bit set there does not survive for
    // this device.
    flags &= ~kRetransmission;
    FWAblePNEdit = 0;
    FWAbleFnc = flags;
    return flags;
}

void TTOLKElementLuvo::BaseMemNumbersUpdate() {
    if (MemBase.ByteCount() >= 32) {
        // A value above 8 is replaced by the device's own count if that lies in 1 to 8, else by 3.
        // With 0xFF stored, an IDNum of 5 gives 5 and an IDNum of 12 gives 3. Values 0 to 8 stay
        // as they are.
        if (MemBase.Mem[24] > 8) MemBase.Mem[24] = static_cast<uint8_t>((IDNum >= 1 && IDNum <= 8) ? IDNum : 3);
        if (MemBase.Mem[25] > 8) MemBase.Mem[25] = static_cast<uint8_t>((ObjNum >= 1 && ObjNum <= 8) ? ObjNum : 3);
    }
    TTOLKElement::BaseMemNumbersUpdate();
}

std::string TTOLKElementLuvo::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    // Turns a table position into the translated type name. The bounds test matters because label
    // 3 is let through below although the table ends at 2; it yields "?".
    const auto typeName = [this](int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(kObjects.size())
                   ? LngText(lngSoubor, kObjects[static_cast<size_t>(index)].nameKey)
                   : std::string("?");
    };
    if (LabelID >= 0 && LabelID <= 3) {
        // Names users store for the objects are never shown for this device.
        std::string text = typeName(LabelID);
        // Label -1 asks the base class for the text placed in front of the object name.
        if (PreEn || PreAuto) text = TTOLKElement::Nazev(-1, Popis, PreEn, PreAuto) + " - " + text;
        return text;
    }
    // Label 257 becomes index 1, the light sensor; 259 and above give "?".
    if (LabelID >= kObjectTypeNames) return typeName(LabelID - kObjectTypeNames);
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

TTOLKTxRec* TTOLKElementLuvo::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    TTOLKTxRec* record = NewActorTxRec(*this, Vystup, Vstup);
    if (!record) return nullptr;
    uint8_t* d = record->Data();
    // Without a data buffer the record is still returned, just without the preset.
    if (!d) return record;
    if (Vystup->ObjType == kObjRegulator) {
        // Regulate to 800 lx from 80 %, ON normal, OFF off, low level 900 s, normal level 600 s.
        static constexpr std::array<uint8_t, 8> kRegulator{0x71, 0x00, 0xB9, 0xA0, 0x04, 0x02, 0x4B, 0x41};
        // Fills record bytes 8 to 15, so the buffer must hold at least 16 bytes. Byte 8 is the
        // function code that DejSnimac later turns into text.
        std::copy(kRegulator.begin(), kRegulator.end(), d + 8);
    } else if (Vystup->ObjType == kObjPir) {
        d[8] = 0x60;  // EXCITE with its marker
        d[9] = 0xC0;
    }
    return record;
}

int32_t TTOLKElementLuvo::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    if (!TxRec || !SensObj || !TxRec->Prvek || TxRec->State == trsDELE || TxRec->State == trsTOER) return -1;
    int32_t index = -1;
    // Byte 7 has one bit per output object. Exactly one bit may be set: 0x04 selects object 2,
    // while 0x05 names two outputs and is refused.
    switch (TxRec->GetRecData(7, 0xFF)) {
        case 0x01: index = 0; break;
        case 0x02: index = 1; break;
        case 0x04: index = 2; break;
        case 0x08: index = 3; break;
        default: return -1;
    }
    const TTOLKObject* output = TxRec->Prvek->ObjectOfIndex(index);
    // Object 1 passes the switch but is turned away here, since a light sensor cannot be a link
    // target.
    if (!output || !IsLinkTarget(output->ObjType)) return -1;
    const char* kind = output->ObjType == kObjRegulator ? kRegulatorLinkEditor : kPirLinkEditor;
    return Ctx().settingsDialogs.OpenLinkEditor(kind, *TxRec->Prvek, *TxRec, *SensObj);
}

int32_t TTOLKElementLuvo::CheckAdvanceFnc(int32_t events, int32_t EvIndex) {
    return TTOLKElement::CheckAdvanceFnc(events, EvIndex);
}

int32_t TTOLKElementLuvo::Nastaveni(bool Online, int32_t ObjIndex) {
    // A nonzero result from NastaveniEx ends the call before a dialog opens and goes to the caller
    // unchanged.
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

int32_t TTOLKElementLuvo::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                    std::string& PopisFunkce) {
    // The callback names the function from record byte 8 as two hex digits: the PIR preset 0x60
    // looks up "TxFnc60". A code without a text shows "?".
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce, [this](const TTOLKTxRec& rec) {
        return LngTextDef(lngSoubor, "TxFnc" + IntToHexStrAnsi(rec.GetRecData(8, 0xFF), 2), "?");
    });
}

std::string TTOLKElementLuvo::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    const ObjectKind* kind = KindOf(Kanal);
    if (!kind || !ATxRec) return "?";
    // A failure while decoding the record becomes "?", so one unreadable link does not break the
    // caller's listing.
    try {
        return TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, kind->sensType, kind->path);
    } catch (const std::exception&) {
        return "?";
    }
}

int32_t TTOLKElementLuvo::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    const ObjectKind* kind = KindOf(Kanal);
    // With ObjMsgType set the answer is the object type, otherwise the message type: a PIR gives
    // 67 or 2. Unknown objects give 96 or -1, and -1 fails the range test in KompatibilniTyp.
    if (ObjMsgType) return kind ? kind->objType : 96;
    return kind ? kind->msgType : -1;
}

std::string TTOLKElementLuvo::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                  int32_t DataLength) {
    const ObjectKind* kind = KindOf(Kanal);
    if (!kind) return "?";
    try {
        // The panel class reads a copy of its own and only reads the channel.
        const std::vector<uint8_t> message = LastMsgData;
        return TUniSensGrafika::DejPopisStavuKanalu(const_cast<TTOLKObject*>(Kanal), std::span(message), DataLength,
                                                    kind->sensType, kind->path);
    } catch (const std::exception&) {
        return "?";
    }
}

bool TTOLKElementLuvo::KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) {
    if (!Kanal || !InKanal) return false;
    // The input may belong to another kind of device, so its parent is asked first; an object
    // without a parent answers for itself.
    const int32_t type = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    if (type == 13) return true;  // state messages
    // Message types 0 to 7 can drive the PIR and the regulator. The light sensor gets no further
    // than the type 13 case above.
    return IsLinkTarget(Kanal->ObjType) && type >= 0 && type <= 7;
}

int32_t TTOLKElementLuvo::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                             int32_t /*UserLevel*/) {
    const ObjectKind* kind = KindOf(ASensObj);
    if (!kind) return -1;
    TSensPanelSetup setup;
    setup.SensType = kind->sensType;
    setup.LngPath = kind->path;
    if (kind->objType == kObjPir) {
        const std::vector<uint8_t>& cfg = ASensObj->MemConfig;
        // The size test must come first, as it protects the read of byte 2. Missing configuration,
        // bit 0x20 in that byte or bit 0x04 in record byte 4 selects the simple panel; a null
        // record leaves the choice to the configuration.
        const bool simple = cfg.size() < 3 || (cfg[2] & 0x20) != 0 || (ATxRec && ATxRec->GetRecData(4, 0x04) != 0);
        setup.SensType = simple ? kPirPanelSimple : kPirPanelFull;
    } else if (kind->objType == kObjLight) {
        setup.UnitText = UnitCodeToStr(kUnitLux, kUnitTextUnit | kUnitTextPrefix);
    }
    // Picture and aspect follow the device that owns the object, which need not be this one.
    const TTOLKElement* device = ASensObj->Parent ? ASensObj->Parent : this;
    setup.PictureFile = TUniSensGrafika::GetDefImgFile(device->ID, false, 0);
    setup.Aspect100 = FamilyOf(device->ID) == 0x97 ? 129 : 100;
    SensGrafika.Build(PPanel, ASensObj, ATxRec, setup);
    return 1;
}

int32_t TTOLKElementLuvo::UvolniSnimacPanel() { return ReleaseSensPanels(*this, SensGrafika); }

// The PIR type is handed over because the shared writer serves several device classes with their
// own type constants.
int32_t TTOLKElementLuvo::ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) {
    return WriteLightSensorPanelData(SensGrafika, ASensObj, ATxRec, kObjPir);
}
