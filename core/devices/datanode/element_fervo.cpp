/*
 * Gives the floor-heating regulator its names, relay links, state texts and transmitter panel. The
 * object type steers nearly everything: DejTyp reduces it to a known type or to a message type,
 * and NewSens and KompatibilniTyp decide by that answer. Texts and panels come from
 * TUniSensGrafika, which gets the code FervoSensType makes from the object type.
 * GenerujSnimacPanel fills the SensGrafika slot, ZapisSnimacData writes through it if a panel is
 * there, and UvolniSnimacPanel releases it.
 */
#include "core/devices/datanode/element_fervo.h"

#include <algorithm>
#include <array>
#include <exception>
#include <span>

#include "core/devices/actor_link_editors.h"
#include "core/devices/actor_link_text.h"
#include "core/devices/actor_new_link.h"
#include "core/devices/datanode/fervo_tables.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/value_texts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr int32_t kLastNamedObject = 7;
constexpr int32_t kLabelTempType = 257;
constexpr int32_t kLabelRHType = 258;
// Objects that accept only state messages.
constexpr int32_t kObjStateOutputA = 48;
constexpr int32_t kObjStateOutputB = 63;
// DejTyp passes this type through, yet KompatibilniTyp accepts no input for it.
constexpr int32_t kObjKnownType = 53;
// The analog-value message type the temperature and humidity objects send.
constexpr int32_t kAnalogMsgType = 6;
constexpr int32_t kStateMsgType = 13;
// Index of the floor temperature that reports the heating load.
constexpr int32_t kLoadObjectIndex = 1;
constexpr size_t kFlagsByte = 6;
constexpr size_t kLoadByte = 10;
constexpr int32_t kUnitCelsius = 4;
constexpr int32_t kUnitPercent = 2;

// Indexed directly by the object index, so the order is fixed and the size has to cover
// kLastNamedObject.
constexpr std::array<const char*, 8> kFirstGenerationNames = {
    "FERVO/Info/Relay",           "FERVO/Info/AmbientTemp",       "FERVO/Info/AmbientRH",
    "FERVO/Info/FloorTemp",       "FERVO/Info/FloorProtectLimit", "FERVO/Info/OfflineWantedTemp",
    "FERVO/Info/OfflineTime",     "FERVO/Info/Load",
};

// Bytes of the last message that are there: the length it tells (-1: its first byte + 1),
// never more than the bytes given.
size_t MessageBytes(const std::vector<uint8_t>& msg, int32_t DataLength) {
    // The first byte counts the bytes after itself: 10 means 11 bytes, just enough to include the
    // load at index 10.
    if (DataLength == -1) DataLength = msg.empty() ? 0 : msg[0] + 1;
    // Has to come before the cast, which would turn a negative length into a huge one and let the
    // whole message through.
    if (DataLength <= 0) return 0;
    return std::min(msg.size(), static_cast<size_t>(DataLength));
}

// " {" the thermostat's flags, and for the floor temperature the load, "}"; as much as the
// message holds.
std::string FlagsAndLoad(const std::vector<uint8_t>& msg, size_t length, int32_t index) {
    // A message too short for the flags adds nothing, not even the braces.
    if (length <= kFlagsByte) return {};
    const uint8_t f = msg[kFlagsByte];
    std::string text = " {";
    text += (f & 0x08) ? "ON," : "OFF,";
    text += (f & 0x04) ? "OFFLINE," : "-,";
    text += (f & 0x02) ? "F-OVER," : "-,";
    text += (f & 0x01) ? "REG-ON," : "REG-OFF,";
    // The load counts in units of 100 W. Flags 0x09 and load 15 at object 1 give " {ON,-,-,REG-ON,
    // 1500W}".
    if (index == kLoadObjectIndex && length > kLoadByte) text += " " + std::to_string(msg[kLoadByte] * 100) + "W";
    return text + "}";
}

}  // namespace

TTOLKElementFervo::TTOLKElementFervo(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

std::string TTOLKElementFervo::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    // These two labels lie above the object range, so they are handled before the range test that
    // would send them to the base class.
    if (LabelID == kLabelTempType) return LngText(lngSoubor, "TTempRH/Info/ObjTypeTemp");
    if (LabelID == kLabelRHType) return LngText(lngSoubor, "TTempRH/Info/ObjTypeRH");
    if (LabelID < 0 || LabelID > kLastNamedObject) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    std::string name;
    // The light generation names just objects 0 and 1, and its object 1 is the floor temperature,
    // where the first generation has the ambient temperature.
    if (!IsFervoLight(*this)) name = LngText(lngSoubor, kFirstGenerationNames[static_cast<size_t>(LabelID)]);
    else if (LabelID == 0) name = LngText(lngSoubor, "FERVO/Info/Relay");
    else if (LabelID == 1) name = LngText(lngSoubor, "FERVO/Info/FloorTemp");
    else name = "???";
    // Label -1 asks the base class for the device's own name.
    if (PreEn) name = TTOLKElement::Nazev(-1, Popis, false, false) + " - " + name;
    return name;
}

int32_t TTOLKElementFervo::NastavNazev(int32_t LabelID, const std::string& InNazev) {
    // Only the device carries a label.
    if (LabelID != -1) return 0;
    return TTOLKElement::NastavNazev(-1, InNazev);
}

// The label is ignored: whichever object is asked, the answer is the device's placement.
TTOLKPlace* TTOLKElementFervo::GetUmisteni(int32_t /*LabelID*/, bool DecodeData) {
    return TTOLKElement::GetUmisteni(-1, DecodeData);
}

// Setting a placement through any object therefore changes it for the whole device.
int32_t TTOLKElementFervo::NastavUmisteni(int32_t /*LabelID*/, const TTOLKPlace& InPlace) {
    return TTOLKElement::NastavUmisteni(-1, InPlace);
}

TTOLKTxRec* TTOLKElementFervo::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    // Only the relay takes links.
    if (!Vystup || DejTyp(Vystup, true) != kFervoObjRelay) return nullptr;
    return NewActorTxRec(*this, Vystup, Vstup);
}

int32_t TTOLKElementFervo::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    return OpenActorLinkEditor(kRelayLinkEditor, *this, TxRec, SensObj);
}

int32_t TTOLKElementFervo::Nastaveni(bool Online, int32_t ObjIndex) {
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

int32_t TTOLKElementFervo::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                     std::string& PopisFunkce) {
    // The action sits in byte 8 of the record, and its name is looked up without the language
    // document.
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce, [](const TTOLKTxRec& rec) {
        return std::string(FervoActionName(rec.GetRecData(8, 0xFF)));
    });
}

std::string TTOLKElementFervo::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!Kanal) return "?";
    const int32_t type = Kanal->ObjType;
    // Input objects are described here as well, although DejTyp reports no message type for them.
    if (type != kFervoObjInput && type != kFervoObjTemp && type != kFervoObjRH) return "?";
    try {
        return TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, FervoSensType(type), kSensPath);
    } catch (const std::exception&) {
        return "?";
    }
}

int32_t TTOLKElementFervo::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    const int32_t type = Kanal->ObjType;
    // Without ObjMsgType the question is what the object sends: temperature and humidity send type
    // 6, and the rest, the relay included, give -1.
    if (!ObjMsgType) return type == kFervoObjTemp || type == kFervoObjRH ? kAnalogMsgType : -1;
    switch (type) {
    // The relay reads as type 0 from the device; one that reads as 17 is the same relay.
    case 0:
    case kFervoObjRelay: return kFervoObjRelay;
    case kObjStateOutputA:
    case kObjKnownType:
    case kObjStateOutputB:
    case kFervoObjTemp:
    case kFervoObjRH: return type;
    // Here 0 means an unknown type. It cannot be mixed up with a relay read as 0, which was turned
    // into kFervoObjRelay above.
    default: return 0;
    }
}

std::string TTOLKElementFervo::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                   int32_t DataLength) {
    if (!Kanal) return "?";
    const int32_t type = Kanal->ObjType;
    if (type != kFervoObjTemp && type != kFervoObjRH) return "?";
    try {
        // The panel class reads a copy of its own and only reads the channel.
        const std::vector<uint8_t> message = LastMsgData;
        // The mask clears bits 8 to 11 of the panel code for the state text; DejVstupPopis and the
        // panel use the code unmasked.
        std::string text = TUniSensGrafika::DejPopisStavuKanalu(const_cast<TTOLKObject*>(Kanal), std::span(message),
                                                               DataLength, FervoSensType(type) & ~0xF00, kSensPath);
        // Flags follow the temperature text of each temperature object, while the load is added
        // for object 1 alone.
        if (type == kFervoObjTemp) text += FlagsAndLoad(message, MessageBytes(message, DataLength), Kanal->Index);
        return text;
    } catch (const std::exception&) {
        return "?";
    }
}

bool TTOLKElementFervo::KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) {
    if (!Kanal || !InKanal) return false;
    // The input's own element knows what it sends. An answer of -1 fails each test below, so a
    // silent input is not compatible.
    const int32_t m = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    switch (DejTyp(Kanal, true)) {
    case kFervoObjRelay: return (m >= 0 && m <= 7) || m == kStateMsgType;
    case kObjStateOutputA:
    case kObjStateOutputB: return m == kStateMsgType;
    // Temperature and humidity objects end here: they send and take no input.
    default: return false;
    }
}

int32_t TTOLKElementFervo::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                              int32_t /*UserLevel*/) {
    try {
        TSensPanelSetup setup;
        setup.PictureFile = TUniSensGrafika::GetDefImgFile(ID, false, 0);
        // A missing object becomes type -1 and leaves through the 255 return below, as does any
        // type without a panel.
        const int32_t type = ASensObj ? ASensObj->ObjType : -1;
        if (type == kFervoObjTemp) setup.UnitText = UnitCodeToStr(kUnitCelsius, kUnitTextUnit | kUnitTextPrefix);
        else if (type == kFervoObjRH) setup.UnitText = UnitCodeToStr(kUnitPercent, kUnitTextUnit | kUnitTextPrefix);
        else if (type != kFervoObjInput) return 255;
        setup.SensType = FervoSensType(type);
        setup.LngPath = kSensPath;
        setup.Aspect100 = 100;
        SensGrafika.Build(PPanel, ASensObj, ATxRec, setup);
        return 1;
    } catch (const std::exception&) {
        return -1;
    }
}

int32_t TTOLKElementFervo::UvolniSnimacPanel() { return ReleaseSensPanels(*this, SensGrafika); }

int32_t TTOLKElementFervo::ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) {
    if (ISensPanel* panel = SensGrafika.Panel()) {
        panel->TxRecUpdate(ASensObj, ATxRec);
        // Returning here leaves byte 3 of a record edited in an open panel alone; the mask below
        // clears bit 4 (0x10) on new links only.
        return 1;
    }
    TUniSensGrafika::TxRecNew(ASensObj, ATxRec);
    // A new link of this device's objects starts without acknowledgement.
    if (ATxRec && ATxRec->Length() > 3)
        if (uint8_t* d = ATxRec->Data()) d[3] &= 0xEF;
    return 1;
}
