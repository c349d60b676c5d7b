/*
 * Adapts the common element to relays, whose channels act as receivers and, in the power-metering
 * family, also as transmitters. The receiver side creates and edits links and turns a link's
 * action bytes into grid text. The transmitter side rests on DejTyp, which reports a configured
 * power channel as type 6, and on TUniSensGrafika for texts and the link panel. That panel is held
 * in SensGrafika from GenerujSnimacPanel until UvolniSnimacPanel, and ZapisSnimacData goes through
 * it while it exists.
 */
#include "core/devices/actors/element_relay8.h"

#include <exception>
#include <span>

#include "core/devices/actor_link_editors.h"
#include "core/devices/actor_link_text.h"
#include "core/devices/actor_new_link.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/time_codes.h"
#include "core/model/value_texts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr int32_t kRelayObjectType = 1;
constexpr uint8_t kPowerConfigMask = 0x90;
constexpr int32_t kUnitWatt = 16;

// Bytes of a relay link's action part.
constexpr int32_t kTimerByte = 9;   // 24 bits, tenths of a second
constexpr int32_t kDelayByte = 12;  // 16 bits, tenths of a second
constexpr int32_t kOptionByte = 15;
constexpr uint32_t kOnlyHoldStates = 0x10;  // high nibble of byte 15

// The codes whose times the links grid shows (not the ADDTIMER codes 41..43, whose times mean
// something else).
bool ShowsDelay(int32_t code) { return (code >= 32 && code <= 40) || code == 44; }
// Codes 32..37 show a delay only, 38..40 and 44 both times, 45..47 a timer only.
bool ShowsTimer(int32_t code) { return (code >= 38 && code <= 40) || (code >= 44 && code <= 47); }

std::string TenthsText(uint32_t tenths) { return SecondsToTimeText(tenths * 0.1, 1, true); }

uint32_t BigEndian(const TTOLKTxRec& rec, int32_t first, int32_t count) {
    uint32_t value = 0;
    // High byte first: delay bytes 0x01 and 0x2C give 300 tenths, which is 30 seconds.
    for (int32_t i = first; i < first + count; ++i) value = (value << 8) | rec.GetRecData(i, 0xFF);
    return value;
}

// Action name, times and only-hold option of a relay link for the links grid.
std::string RelayFunctionText(const TTOLKTxRec& rec, const LanguageDocument* doc) {
    const int32_t code = rec.GetFnc();
    // The key takes the code as two hex digits, so code 38 looks up TxFnc26.
    std::string text = LngText(doc, "TxFnc" + IntToHexStrAnsi(static_cast<uint32_t>(code), 2));
    std::string times;
    auto addTime = [&](const std::string& label, uint32_t tenths) {
        if (tenths == 0) return;
        // The first nonzero time opens the parenthesis and a later one follows after a space. It
        // is closed below only if it was opened, so a link with both times zero shows the bare
        // name.
        times += (times.empty() ? " (" : " ") + label + " " + TenthsText(tenths);
    };
    if (ShowsDelay(code)) addTime(LngText(doc, "TimeSettings/Delay"), BigEndian(rec, kDelayByte, 2));
    if (ShowsTimer(code)) addTime(LngText(doc, "TimeSettings/Timer"), BigEndian(rec, kTimerByte, 3));
    if (!times.empty()) text += times + ")";
    // Only the high nibble is compared; the low bits of byte 15 do not matter here.
    if (rec.GetRecData(kOptionByte, 0xF0) == kOnlyHoldStates)
        text += " - " + LngText(nullptr, "Relay/Control/OnlyHoldStates");
    return text;
}

}  // namespace

TTOLKElementRelay8::TTOLKElementRelay8(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

uint32_t TTOLKElementRelay8::GetFWParams(bool UpdateData) { return TTOLKElement::GetFWParams(UpdateData); }

std::string TTOLKElementRelay8::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

bool TTOLKElementRelay8::IsPowerChannel(const TTOLKObject* Kanal) const {
    // Both bits of the mask, 7 and 4, have to be set. The null test comes first because later
    // terms read the object.
    return Kanal && Kanal->ObjType == kRelayObjectType && Family() == kFamilyPowerMeter &&
           Kanal->IsObjConfigSet(kPowerConfigMask, kPowerConfigMask);
}

// For the two-channel family the output mask in byte 7 becomes 3, bits 0 and 1; other families
// keep the mask NewActorTxRec left there.
TTOLKTxRec* TTOLKElementRelay8::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    TTOLKTxRec* record = NewActorTxRec(*this, Vystup, Vstup);
    if (!record) return nullptr;
    // The two-channel relay's links drive both channels from the start.
    if (Family() == kFamilyTwoChannel)
        if (uint8_t* d = record->Data()) d[7] = 3;
    return record;
}

int32_t TTOLKElementRelay8::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    return OpenActorLinkEditor(kRelayLinkEditor, *this, TxRec, SensObj);
}

int32_t TTOLKElementRelay8::Nastaveni(bool Online, int32_t ObjIndex) {
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

int32_t TTOLKElementRelay8::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                      std::string& PopisFunkce) {
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce,
                         [this](const TTOLKTxRec& rec) { return RelayFunctionText(rec, lngSoubor); });
}

std::string TTOLKElementRelay8::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    // Only the metering family has these texts; null arguments, other families and a standard
    // exception from the panel class all end in "?".
    if (!Kanal || !ATxRec || Family() != kFamilyPowerMeter) return "?";
    try {
        return TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, kPowerSensType, kPowerLngPath);
    } catch (const std::exception&) {
        return "?";
    }
}

int32_t TTOLKElementRelay8::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    // With ObjMsgType the answer is simply relay or not. Without it a relay channel counts as a
    // transmitter only when it sends its power: 6 then, otherwise -1.
    if (ObjMsgType) return Kanal->ObjType == kRelayObjectType ? 1 : 0;
    if (Kanal->ObjType == kRelayObjectType) return IsPowerChannel(Kanal) ? 6 : -1;
    // The LFB object answers as the common element's does.
    return TTOLKElement::DejTyp(Kanal, false);
}

std::string TTOLKElementRelay8::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                    int32_t DataLength) {
    if (!Kanal || Kanal->ObjType != kRelayObjectType || Family() != kFamilyPowerMeter) return "?";
    try {
        // The panel class reads a copy of its own, never the caller's message; it only reads the channel.
        const std::vector<uint8_t> message = LastMsgData;
        return TUniSensGrafika::DejPopisStavuKanalu(const_cast<TTOLKObject*>(Kanal), std::span(message), DataLength,
                                                    kPowerSensType, kPowerLngPath);
    } catch (const std::exception&) {
        return "?";
    }
}

bool TTOLKElementRelay8::KompatibilniTyp(TTOLKObject* /*Kanal*/, TTOLKObject* InKanal) {
    if (!InKanal) return false;
    // A metering channel set to send its power arrives as 6 and is accepted; a plain relay channel
    // arrives as -1 and is refused.
    const int32_t type = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    return (type >= 0 && type <= 7) || type == 13;
}

int32_t TTOLKElementRelay8::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                               int32_t UserLevel) {
    // Family and object type suffice here; the configuration bits behind IsPowerChannel are not
    // asked. Other objects with an index below kLFBIndexLimit go to the common element; the rest,
    // and null, give -1.
    if (!ASensObj || ASensObj->ObjType != kRelayObjectType || Family() != kFamilyPowerMeter) {
        if (ASensObj && ASensObj->Index < kLFBIndexLimit)
            return TTOLKElement::GenerujSnimacPanel(PPanel, ASensObj, ATxRec, UserLevel);
        return -1;
    }
    TSensPanelSetup setup;
    setup.SensType = kPowerSensType;
    setup.LngPath = kPowerLngPath;
    setup.PictureFile = TUniSensGrafika::GetDefImgFile(ID, false, 0);
    setup.Aspect100 = 100;
    setup.UnitText = UnitCodeToStr(kUnitWatt, kUnitTextUnit | kUnitTextPrefix);
    SensGrafika.Build(PPanel, ASensObj, ATxRec, setup);
    return 1;
}

int32_t TTOLKElementRelay8::UvolniSnimacPanel() { return ReleaseSensPanels(*this, SensGrafika); }

int32_t TTOLKElementRelay8::ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) {
    // While a panel exists it updates the record; with none, the static TxRecNew handles it. The
    // result is 1 either way.
    if (ISensPanel* panel = SensGrafika.Panel()) panel->TxRecUpdate(ASensObj, ATxRec);
    else TUniSensGrafika::TxRecNew(ASensObj, ATxRec);
    return 1;
}
