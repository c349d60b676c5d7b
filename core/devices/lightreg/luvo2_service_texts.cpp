/*
 * Turns the setup model's shadows and the objects' state bytes into the texts and grid rows of the
 * service panel. The builders take the model as const and put a placeholder or an empty text where
 * an object is missing or its state is too short. Two functions change data: one stages the base
 * byte 39 choice in the model, where TLuvo2SetupModel::Write picks it up, and the other alters a
 * PIR object's state image in memory.
 */
#include "core/devices/lightreg/luvo2_service_texts.h"

#include <span>

#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/devices/lightreg/luvo2_state_texts.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kPirDiagFw = 513;  // the diagnostic word from firmware 514 on
constexpr size_t kRegliStateMin = 10;
constexpr int32_t kDefaultButtonCode = 0x18;
// Decimal, so it equals 0x30; it is not the hex spelling the default above uses.
constexpr int32_t kNoHexButtonCode = 48;
constexpr size_t kButtonCodeAt = 2;  // characters 3-4 of "0x18 = ..."

std::string Hex(std::span<const uint8_t> bytes) { return BytesToHexAnsiAll(bytes, ""); }

std::string StateText(const char* caption, const TTOLKObject* o) {
    return std::string(caption) + "\n" + (o ? Hex(o->MemState) : std::string());
}

// Null when no device is loaded, which StateText turns into a caption with an empty second line.
const TTOLKObject* Object(const TLuvo2SetupModel& m, int32_t index) {
    return m.Prvek ? m.Prvek->ObjectOfIndex(index) : nullptr;
}

// Reading k is three bytes, high byte first, starting at byte 5 + 3k. Reading 2 therefore starts
// at byte 11 and needs a state of at least 14 bytes; a shorter one gives "-".
std::string Reading(const std::vector<uint8_t>& s, size_t k) {
    const size_t at = 5 + 3 * k;
    if (s.size() < at + 3) return "-";
    const uint32_t raw = static_cast<uint32_t>(s[at]) << 16 | static_cast<uint32_t>(s[at + 1]) << 8 | s[at + 2];
    return Float24ToStr(raw) + " lx";
}

// A cell of the first regulator's state column.
std::string RegliCell(const TLuvo2SetupModel& m, TLuvo2RegliRow row) {
    const TTOLKObject* reg = m.RegulatorObject(0);
    if (!reg) return "-";
    const std::vector<TLuvo2RegliRow> rows = Luvo2RegliRows(m);
    const TLuvo2RegliColumn column = Luvo2RegliStateColumn(m, *reg, 1, 2);
    // Cells carry no row id: cell r belongs to rows[r], so the two lists must keep the same order.
    // The double bound covers a column shorter than the row list.
    for (size_t r = 0; r < rows.size() && r < column.Cells.size(); ++r)
        if (rows[r] == row) return column.Cells[r];
    return "-";
}

}  // namespace

TLuvo2ObjTexts Luvo2ObjTexts(const TLuvo2SetupModel& m) {
    TLuvo2ObjTexts t;
    t.PirCfg = "PirCfg:" + Hex(m.NastaveniPIR);
    t.LightCfg = "LigCfg:" + Hex(m.NastaveniLight);
    const int32_t count = m.PocetRegli;
    // The device's count is capped because NastaveniRegLi has only kRegulators entries.
    for (int32_t r = 0; r < count && r < TLuvo2SetupModel::kRegulators; ++r)
        t.RegCfg.push_back("RegCfg[" + std::to_string(r) + "]: " + Hex(m.NastaveniRegLi[static_cast<size_t>(r)]));
    t.PirState = StateText("Pir.State:", Object(m, 0));
    t.LightState = StateText("Light.State:", Object(m, 1));
    const TTOLKObject* reg = Object(m, 2);
    t.RegliState = reg && reg->MemState.size() >= kRegliStateMin ? StateText("Regli.State[]:", reg)
                                                                  : std::string("Regli.State[]:\n?");
    return t;
}

std::string Luvo2PirServiceCaption(const TLuvo2SetupModel& m) {
    const std::string model = m.Prvek ? m.Prvek->Nazev(63, false, false, false) : std::string();
    return model + "\r\n S0 = senzor boční\r\n S1 = senzor boční u světlovodu\r\n S2 = senzor prostřední";
}

// Diagnostics needs both conditions: with Regli29Used set, master version 514 turns it on and 513
// does not.
TPirServiceEnv Luvo2PirServiceEnv(const TLuvo2SetupModel& m) {
    TPirServiceEnv env;
    env.SecondsLayout = m.IsNewLayout(false) || m.HasFeature(lf2RL);
    env.Diagnostics = m.Regli29Used && m.VerzeMaster > kPirDiagFw;
    return env;
}

std::vector<TServiceRow> Luvo2PirServiceRows(const TLuvo2SetupModel& m, const TTOLKObject* pir) {
    return PirServiceRows(pir ? pir->MemState : std::vector<uint8_t>{}, Luvo2PirServiceEnv(m));
}

// The two fixed texts take positions 0 and 1 and the loop starts at code 2, so position equals
// code. Inserting or reordering an item would change the code that gets stored.
std::vector<std::string> Luvo2PirOffTimeItems() {
    std::vector<std::string> items = {kPirOffTimeNoneText, kPirOffTimeFirmwareText};
    for (int32_t code = 2; code < kPirOffTimeCodes; ++code) items.push_back(PirOffTimeStepText(code));
    return items;
}

// Only stages the choice: BM39Value later merges both values into the byte, and Write stores it on
// devices with lf2BM39.
void Luvo2SetPirOffTime(TLuvo2SetupModel& m, int32_t index, bool ledStartOff) {
    m.Bm39OffTimeIndex = index;
    m.Bm39LedStartOff = ledStartOff;
    m.ChangeBM39 = true;
}

bool Luvo2PirErrOffered(const TTOLKObject* pir) { return pir && pir->MemState.size() > 4; }

int32_t Luvo2PirErrDefault(const TTOLKObject& pir) {
    return pir.MemState.size() > 1 ? (pir.MemState[1] >> 4) & 0x07 : 0;
}

// Only the low three bits of value count and the other bits of byte 1 stay. With byte 1 at 0x8F,
// value 5 gives 0x50 and the byte becomes 0xDF. The length check also protects the access to byte
// 1.
void Luvo2SimulatePirErr(TTOLKObject& pir, int32_t value) {
    if (!Luvo2PirErrOffered(&pir)) return;
    const auto bits = static_cast<uint8_t>((value & 0x07) << 4);
    pir.MemState[1] = static_cast<uint8_t>((pir.MemState[1] & ~0x70) | bits);
}

std::vector<std::string> Luvo2RegliCmdWordItems() {
    return {"0x00 = REG2 + save", "0x10 = REG2", "0x20 = REG1",       "0x30 = ON+OFF",   "0x40 = ON",
            "0x50 = OFF",         "0x60 = ON/OFF", "0x70 = ??? SCENE", "0x80 = ON pri OFF", "0x90 = SLAVE"};
}

// Luvo2RegliButtonCode parses these texts, so the two hex digits must stay directly after "0x".
std::vector<std::string> Luvo2RegliButtonItems() {
    return {"0x18 = Short ON1", "0x14 = Short OFF1", "0x12 = Short ON2", "0x11 = Short OFF2"};
}

// For "0x14 = Short OFF1" the loop reads '1' and '4' and returns 1 * 16 + 4 = 20. One character
// that is no hex digit rejects the whole text.
int32_t Luvo2RegliButtonCode(const std::string& itemText, bool selected) {
    if (!selected) return kDefaultButtonCode;
    if (itemText.size() < kButtonCodeAt + 2) return kNoHexButtonCode;
    int32_t code = 0;
    for (size_t i = kButtonCodeAt; i < kButtonCodeAt + 2; ++i) {
        const char c = itemText[i];
        int32_t digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return kNoHexButtonCode;
        code = code * 16 + digit;
    }
    return code;
}

std::vector<std::string> Luvo2SensorChoiceItems() {
    return {"Use default sensor", "Use light sensor 0 (OPT3001-GND)", "Use light sensor 1 (OPT3001-VDD)",
            "Use light sensor 2 (OPT3001-SDA)"};
}

std::vector<TServiceRow> Luvo2LightServiceRows(const TLuvo2SetupModel& m, const TTOLKObject* light,
                                               const TLuvo2LightServiceInput& in) {
    const bool stateShown = light && !light->MemState.empty();
    const uint8_t b0 = stateShown ? light->MemState[0] : 0;
    // A named empty vector lets s refer to either list without a copy and stay valid to the end of
    // the function.
    const std::vector<uint8_t> none;
    const std::vector<uint8_t>& s = light ? light->MemState : none;
    std::vector<TServiceRow> rows = {
        {"ALS (senzor)", in.SensorChoice},
        {"LightCorr3", in.Lcorr3},
        {"LightCorr2", in.Lcorr2},
        {in.LcorrNew ? "LightCorr1" : "LightCorr", in.Lcorr},
        {"NOSEN,S2,S1,S0", stateShown ? LightSensorsRowText(b0) : std::string()},
        {"CState", stateShown ? LightCStateRowText(b0) : std::string()},
        {"Act. light", in.ActualLight},
        {"LS0", Reading(s, 0)},
        {"LS1", Reading(s, 1)},
        {"LS2", Reading(s, 2)},
        {"Reg0Out", RegliCell(m, TLuvo2RegliRow::Out1)},
        {"PirToReg0", RegliCell(m, TLuvo2RegliRow::PirAction)},
        {"", ""},
    };
    for (TServiceRow& row : LightCorrServiceRows(m.LightCorr)) rows.push_back(std::move(row));
    return rows;
}
