/*
 * Runs the calibration as a state machine in AState that takes at most one step per Process call
 * and keeps its waits as tick deadlines. A start goes through 10 and 11 to 20, where the output
 * level is sent; 21 to 24 wait for the answer and let the light settle, and 30 to 32 then repeat
 * the reading until the level changes or the user stops. ChangeOutput sends a running sequence
 * back to 20 and drops the old readings. AddStepClick joins the internal and the typed external
 * light into a table row before it steps the output. A stop goes through 2 and 1 to 0.
 */
#include "core/devices/lightreg/light_calib.h"

#include <algorithm>
#include <bit>

#include "core/devices/lightreg/element_luvo2.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/hex_texts.h"
#include "core/model/level_texts.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace {

uint32_t NowTick() { return Ctx().clock().TickMs(); }

std::string Fixed(double x, int digits) { return FloatToStrFixed(x, 15, digits); }

// A factor of the light configuration: the upper half of an IEEE single, first byte high.
// A factor the configuration does not hold counts as 1.0.
float CfgFactor(const std::vector<uint8_t>& cfg, size_t at) {
    // 0x3F80 moved into the upper half is 0x3F800000, which is 1.0 as a single. Configuration
    // bytes 40 00 (hex) would give 0x40000000, a factor of 2.0.
    uint32_t word = 0x3F80;
    if (at + 1 < cfg.size()) word = static_cast<uint32_t>(cfg[at]) << 8 | cfg[at + 1];
    return std::bit_cast<float>(word << 16);
}

}  // namespace

TLIGHTCALIB::TLIGHTCALIB(TTOLKElement* nPrvek) : Prvek(nPrvek) {}

TTOLKObject* TLIGHTCALIB::Regulator() const {
    return Prvek ? Prvek->ObjectOfType(TTOLKElementLuvo2::kObjDaliRegulator) : nullptr;
}

TTOLKObject* TLIGHTCALIB::LightObj() const {
    return Prvek ? Prvek->ObjectOfType(TTOLKElementLuvo2::kObjLight) : nullptr;
}

bool TLIGHTCALIB::CanStart() const { return Regulator() && LightObj(); }

// A device without the multi-object exchange sends each command on its own and never
// reports a multi state; it must not hold the sequence for ever.
bool TLIGHTCALIB::MultiDone() const {
    // Uses Prvek unchecked: Process calls it only after finding both objects, which cannot be
    // found without an element.
    return !Prvek->IsFWParam(fwMultiObjCmd, 0) || Prvek->ObjMultiState == 8;
}

void TLIGHTCALIB::Send(TTOLKObject* obj, const std::string& cmd, int32_t mode) {
    Prvek->CmdForObject(obj->Index, cmd, mode);
}

std::string TLIGHTCALIB::LevelCmd(const char* tail) const {
    // The level goes in as one hex byte between prefix and tail: level 200 with tail "000D" gives
    // "0440C8000D".
    return "0440" + ByteToHex2(static_cast<uint8_t>(OutputLevelRQ)) + tail;
}

void TLIGHTCALIB::SetWait(uint32_t ms) {
    ATime = NowTick() + ms;
    ATimeOn = true;
}

// With no wait set this counts as over, so a state that tests it cannot hang on an old deadline.
bool TLIGHTCALIB::WaitOver() const { return !ATimeOn || TickReached(NowTick(), ATime); }

void TLIGHTCALIB::Init() {
    OutputLevelRQ = 200;
    LightIntRAW = -1;
    LightIntFin = -1;
    LightExtFin = -1;
    LightIntTime = 0;
    LightExtTime = 0;
    LightExtChange = false;
    LightExtText.clear();
    ATimeOn = false;
    ClearTable();
    LightSensIndex = 0;
    LightCorr1 = LightCorr2 = LightCorr3 = 1.0f;
    if (TTOLKObject* light = LightObj()) {
        const std::vector<uint8_t>& cfg = light->MemConfig;
        // The two low bits choose the sensor: 1 to 3 mean index 0 to 2, and 0 leaves the choice to
        // the device family. A configuration shorter than two bytes counts as 0.
        const int sel = cfg.size() > 1 ? (cfg[1] & 3) : 0;
        if (sel != 0) LightSensIndex = sel - 1;
        else LightSensIndex = Prvek->GetFC(0xFF8000) < 0x9B0000 ? 0 : 1;
        LightCorr1 = CfgFactor(cfg, 3);
        LightCorr2 = CfgFactor(cfg, 5);
        LightCorr3 = CfgFactor(cfg, 7);
    }
    Update(true, true);
}

void TLIGHTCALIB::Update(bool utool, bool ugrid) {
    if (OnUpdate) OnUpdate(utool, ugrid);
}

void TLIGHTCALIB::ChangeOutput(int32_t nOut, bool nRelative) {
    if (nRelative) nOut += OutputLevelRQ;
    // The clamp comes after the relative step, so +20 at 200 stays at 200. Values that are not
    // multiples of 10 drop to a multiple of 20: 195 becomes 180, while 190 is kept.
    nOut = std::clamp(nOut, 0, 200);
    if (nOut % 10 != 0) nOut = nOut / 20 * 20;
    OutputLevelRQ = nOut;
    // In state 10 the new level is only stored, because the start commands still to be sent will
    // carry it. From 11 on the readings belong to the old level, so they are dropped and the level
    // is sent again from 20.
    if (AState >= 11) {
        LightIntRAW = -1;
        LightIntFin = -1;
        LightExtFin = -1;
        LightIntTime = 0;
        LightExtTime = 0;
        ATimeOn = false;
        AState = 20;
        Update(true, true);
    }
}

void TLIGHTCALIB::ReadLight() {
    TTOLKObject* light = LightObj();
    const std::vector<uint8_t>& s = light->MemState;
    LightIntRAW = -1;
    // Three 24-bit floats lie from byte 5 on, high byte first. The last sensor, index 2, takes
    // bytes 11 to 13, hence the minimum of 14; a shorter state leaves the reading at -1, meaning
    // unknown.
    if (s.size() >= 14) {
        const size_t at = 5 + 3 * static_cast<size_t>(std::clamp(LightSensIndex, 0, 2));
        const uint32_t raw = static_cast<uint32_t>(s[at]) << 16 | static_cast<uint32_t>(s[at + 1]) << 8 | s[at + 2];
        LightIntRAW = static_cast<float>(Float24ToFloat(raw));
    }
    LightIntFin = LightIntRAW < 0 ? -1 : LightIntRAW * LightCorr1 * LightCorr3;
    LightIntTime = Ctx().clock().Now();
}

void TLIGHTCALIB::Process(int32_t /*interval*/) {
    // This comes before the state handling and does not depend on it, so a typed value is taken
    // over even while the sequence is stopped.
    if (LightExtChange && TickReached(NowTick(), LightExtTime)) TakeOverExt(LightExtText);
    TTOLKObject* reg = Regulator();
    TTOLKObject* light = LightObj();
    // Nothing is read from or sent to an object the device does not have.
    if (AState != 0 && (!reg || !light)) {
        AState = 0;
        ATimeOn = false;
    }
    switch (AState) {
    case 10:
        Prvek->SetCMDIHoldTime(kHoldMs);
        Send(reg, "F110", cfoMULTIfirst);
        Send(reg, "02A800", cfoMULTIadd);
        Send(reg, LevelCmd("000D"), cfoMULTIaddTX);
        AState = 11;
        break;
    case 11:
        // Passing the current level back in leaves its value alone if it is already on the grid,
        // and clears the readings of an earlier run.
        ChangeOutput(OutputLevelRQ, false);
        AState = 20;
        break;
    case 20:
        Prvek->SetCMDIHoldTime(kHoldMs);
        Send(reg, LevelCmd("000D"), cfoSINGLEtx);
        AState = 21;
        break;
    case 21:
        // The settling time starts only once the regulator has answered, so a slow exchange does
        // not shorten it.
        if (reg->MemStateState == 8 && MultiDone()) {
            SetWait(kSettleMs);
            AState = 22;
        }
        break;
    case 22:
        if (WaitOver()) {
            ATimeOn = false;
            Prvek->SetCMDIHoldTime(kHoldMs);
            // The values from this first request are not used; ReadLight runs only in state 31,
            // after a second request.
            Send(reg, "00", cfoMULTIfirst);
            Send(light, "00", cfoMULTIaddTX);
            AState = 23;
        }
        break;
    case 23:
        if (reg->MemStateState == 8 && MultiDone()) {
            SetWait(kReadPauseMs);
            AState = 24;
        }
        break;
    case 24:
        if (WaitOver()) {
            ATimeOn = false;
            AState = 30;
        }
        break;
    case 30:
        Prvek->SetCMDIHoldTime(kHoldMs);
        Send(reg, "00", cfoMULTIfirst);
        Send(light, "00", cfoMULTIaddTX);
        AState = 31;
        break;
    case 31:
        if (light->MemStateState == 8 && MultiDone()) {
            ReadLight();
            SetWait(kRereadMs);
            AState = 32;
        }
        break;
    case 32:
        if (WaitOver()) {
            // Going back to 30 rather than 20 reads the light again without resending the level.
            ATimeOn = false;
            AState = 30;
        }
        break;
    case 2:
        Send(reg, "F100", cfoMULTIfirst);
        Send(reg, "02A400", cfoMULTIadd);
        Send(reg, LevelCmd("0005"), cfoMULTIaddTX);
        ATimeOn = false;
        AState = 1;
        break;
    case 1:
        AState = 0;
        break;
    default:
        break;
    }
    // No state changes the table, so a tick leaves the grid alone and refreshes the controls,
    // including the countdown.
    Update(true, false);
}

void TLIGHTCALIB::StartStopClick() {
    if (UpdateNow) return;
    // Only the state is set here; the next Process call sends the commands. A start is ignored
    // when the regulator or the light object is absent.
    if (Running()) AState = 2;
    else if (CanStart()) AState = 10;
    Update(true, true);
}

int32_t TLIGHTCALIB::AddStepClick(int32_t Step) {
    if (UpdateNow) return -1;
    // Text still waiting for its delay is taken over at once, so the row gets the value the user
    // sees. StoreEnabled is asked afterwards because text that is no number has by then become -1
    // and must be refused.
    if (LightExtChange) TakeOverExt(LightExtText);
    if (!StoreEnabled()) {
        Update(true, false);
        return -1;
    }
    // The row has to be added before ChangeOutput, which resets both lights to -1 in a running
    // sequence.
    const int32_t row = AddRow(static_cast<uint8_t>(OutputLevelRQ), LightIntFin, LightExtFin);
    // A full table keeps the output where it is, so the reading is not lost unseen.
    if (row >= 0) ChangeOutput(Step, true);
    Update(true, true);
    return row;
}

void TLIGHTCALIB::OutChange(int32_t Value) {
    if (UpdateNow) return;
    ChangeOutput(Value, false);
}

void TLIGHTCALIB::ExtLightChange(const std::string& Text) {
    if (UpdateNow) return;
    LightExtChange = true;
    LightExtText = Text;
    // Each edit starts the delay anew, so a half-typed number is not taken while the user keeps
    // typing.
    LightExtTime = NowTick() + kExtTakeOverMs;
    Update(true, false);
}

void TLIGHTCALIB::ExtLightExit(const std::string& Text) {
    if (UpdateNow) return;
    TakeOverExt(Text);
    Update(true, false);
}

void TLIGHTCALIB::TakeOverExt(const std::string& Text) {
    double v = 0;
    // Text may be a reference to LightExtText itself, so it must be parsed before that member is
    // cleared below.
    LightExtFin = TryStrToFloat(Text, v) ? static_cast<float>(v) : -1.0f;
    // The field changes its role here: a deadline while LightExtChange is set, afterwards the tick
    // of the takeover.
    LightExtTime = NowTick();
    LightExtChange = false;
    LightExtText.clear();
}

void TLIGHTCALIB::ClearTable() { Table.fill(TRow{}); }

int32_t TLIGHTCALIB::UsedRows() const {
    int32_t n = 0;
    while (n < kTableRows && Table[static_cast<size_t>(n)].Index != -1) ++n;
    return n;
}

// Keeps the table sorted by rising output, with equal outputs in order of arrival: adding 160 to
// 140, 160, 200 gives position 2. Index is one above the highest in use, so it tells the order of
// entry whatever the position.
int32_t TLIGHTCALIB::AddRow(uint8_t Output, float IntLight, float ExtLight) {
    const int32_t n = UsedRows();
    if (n >= kTableRows) return -1;
    int32_t pos = 0;
    int32_t index = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TRow& r = Table[static_cast<size_t>(i)];
        if (r.Output <= Output) pos = i + 1;
        index = std::max(index, r.Index + 1);
    }
    // Moves from the end towards pos, since the other direction would overwrite rows not yet
    // moved.
    for (int32_t i = n; i > pos; --i) Table[static_cast<size_t>(i)] = Table[static_cast<size_t>(i - 1)];
    TRow& row = Table[static_cast<size_t>(pos)];
    row.Index = index;
    row.Output = Output;
    row.IntLight = IntLight;
    row.ExtLight = ExtLight;
    row.Delta = ExtLight - IntLight;
    row.Time = Ctx().clock().Now();
    return pos;
}

void TLIGHTCALIB::DeleteRow(int32_t a) {
    const int32_t n = UsedRows();
    if (a < 0 || a >= n) return;
    for (int32_t i = a; i + 1 < n; ++i) Table[static_cast<size_t>(i)] = Table[static_cast<size_t>(i + 1)];
    // The freed last row must go back to Index -1, or UsedRows would still count it.
    Table[static_cast<size_t>(n - 1)] = TRow{};
}

// The raw sensor value behind an internal light; "?" when the factors give nothing to divide by.
std::string TLIGHTCALIB::RawText(float intLight) const {
    // Undoes the scaling done in ReadLight: with factors 1.5 and 2, an internal light of 300 goes
    // back to 100. It uses the current factors, not those in force when the row was stored.
    const double product = static_cast<double>(LightCorr1) * LightCorr3;
    if (product == 0) return "?";
    return Fixed(intLight / product, 3);
}

std::string TLIGHTCALIB::TabelToClipboard() const {
    std::string s = "index;vystup;senzor[lux];interni[lux];externi[lux];delta[lux];;;\r\n";
    const int32_t n = UsedRows();
    for (int32_t i = 0; i < n; ++i) {
        const TRow& r = Table[static_cast<size_t>(i)];
        // The first column is the position counted from 1, not the row's Index, which the grid
        // shows in brackets.
        s += std::to_string(i + 1) + ";" + LevelToPercentText(r.Output) + ";" + RawText(r.IntLight) + ";" +
             Fixed(r.IntLight, 3) + ";" + Fixed(r.ExtLight, 3) + ";" + Fixed(r.Delta, 1) + ";\r\n";
    }
    return s;
}

std::string TLIGHTCALIB::StartCaption() const { return AState <= 0 ? "Start" : "Stop"; }

std::string TLIGHTCALIB::IntLightText() const { return LightIntFin >= 0 ? Fixed(LightIntFin, 3) : "?"; }

std::string TLIGHTCALIB::ExtLightText() const { return LightExtFin >= 0 ? Fixed(LightExtFin, 3) : ""; }

TLIGHTCALIB::TExtColor TLIGHTCALIB::ExtLightColor() const {
    if (!LightExtChange) return TExtColor::White;
    double v = 0;
    return TryStrToFloat(LightExtText, v) ? TExtColor::Yellow : TExtColor::Red;
}

bool TLIGHTCALIB::StoreEnabled() const {
    if (!Running()) return false;
    // While an edit is pending the typed text decides, not the older LightExtFin, which may still
    // hold a valid number.
    if (LightExtChange) return ExtLightColor() == TExtColor::Yellow;
    return LightExtFin >= 0;
}

std::string TLIGHTCALIB::StateText() const {
    std::string s = std::to_string(AState);
    if (ATimeOn && !WaitOver()) {
        const uint32_t left = ATime - NowTick();
        // Rounds up to whole seconds, so 2001 ms left shows as 3s and the last millisecond still
        // as 1s.
        s += " -" + std::to_string((left + 999) / 1000) + "s";
    }
    return s;
}

std::vector<std::array<std::string, 5>> TLIGHTCALIB::GridCells() const {
    std::vector<std::array<std::string, 5>> rows;
    const int32_t n = std::min(UsedRows(), kShownRows);
    for (int32_t i = 0; i < n; ++i) {
        const TRow& r = Table[static_cast<size_t>(i)];
        rows.push_back({LevelToPercentText(r.Output) + " (" + std::to_string(r.Index) + ")", RawText(r.IntLight),
                        Fixed(r.IntLight, 3), Fixed(r.ExtLight, 3), Fixed(r.Delta, 1)});
    }
    if (rows.empty()) rows.push_back({});
    return rows;
}

std::array<std::string, 5> TLIGHTCALIB::GridHeaders() {
    return {"", "Senzor", "Int.meření[lux]", "Podlaha[lux]", "Delta[lux]"};
}

std::vector<int32_t> TLIGHTCALIB::GridWidths() { return {80, 60, 60, 60, 50}; }

std::vector<std::pair<int32_t, std::string>> TLIGHTCALIB::OutputChoices() const {
    std::vector<std::pair<int32_t, std::string>> items;
    for (int32_t level = 200; level >= 0; level -= 20) items.emplace_back(level, LevelToPercentText(level));
    return items;
}
