// The DALI driver's diagnostic records as the diagnostics page shows them: per record its code
// with the age of its reception and its bytes, then one row per value decoded from it (name,
// converted value, raw value, description). Multi-byte values are little-endian.
#include <array>
#include <cstring>

#include "core/devices/dali/dali_engine_grids.h"
#include "core/platform/date_time_text.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/hex_texts.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/radio/driver_diag_records.h"

namespace {

constexpr size_t kDiagColumns = 6;
// The grid's rows below its header; more when the records need them.
constexpr size_t kDiagRows = 49;
constexpr double kNewForMs = 30000;
constexpr int32_t kVddStart = 3300;   // mV, until record 0xD2 says otherwise
constexpr int32_t kClockStart = 500;  // ns, until record 0xD4 says otherwise
// The echo times are converted with this fixed clock, whatever records 0xD4 and 0xD5 report.
constexpr int32_t kEchoClock = 500;

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

// One record of the area: whether the area holds it whole, its time and its data.
struct DiagRecord {
    // When false, time and data stay zero, so Missing() is true as well; callers test this flag
    // first to tell the two cases apart.
    bool inArea = false;
    TDateTime time = 0;
    std::array<uint8_t, 8> b{};

    bool Missing() const { return time == 0; }
    // Low byte first, and reads b[at + 1], so `at` may be 6 at most.
    uint32_t Word(size_t at) const { return b[at] | static_cast<uint32_t>(b[at + 1]) << 8; }
    // Two's complement byte: 0xF6 gives -10.
    int32_t Signed(size_t at) const { return static_cast<int8_t>(b[at]); }
};

// Cuts record r out of the raw area by its fixed size. A record that would run past the end is
// returned empty with inArea false, so a short area is never read beyond its end.
DiagRecord RecordAt(const std::vector<uint8_t>& area, int32_t r) {
    DiagRecord rec;
    const auto at = static_cast<size_t>(r) * kDiagRecordBytes;
    if (at + kDiagRecordBytes > area.size()) return rec;
    rec.inArea = true;
    // Copied bytewise because a position in the byte area need not be aligned for a TDateTime.
    std::memcpy(&rec.time, area.data() + at, sizeof rec.time);
    std::copy(area.begin() + static_cast<std::ptrdiff_t>(at + kDiagRecordDataAt),
              area.begin() + static_cast<std::ptrdiff_t>(at + kDiagRecordBytes), rec.b.begin());
    return rec;
}

// Converts timer ticks to microseconds: 833 ticks of 500 ns give 416.5.
std::string Micro(int64_t raw, int32_t clockNs) { return FloatToStrGeneral(static_cast<double>(raw) * clockNs / 1000.0, 15); }

// Fills the rows of the grid one after another; the rows of a record start with its code.
class DiagRows {
public:
    // Keeps a reference, so the grid must outlive this object.
    explicit DiagRows(TDaliGridText& grid) : grid_(grid) {}

    // Prepares the code and data texts of a record but writes no row, unless the area is too short
    // for it. The first Add, or Empty, puts them into the grid. The record is kept by pointer and
    // must live until its last Add.
    void Start(int32_t r, const DiagRecord& rec, TDateTime now) {
        recordRow_ = true;
        rec_ = &rec;
        std::string id = Hex(static_cast<uint32_t>(kDiagRecordFirst + r), 2);
        if (!rec.inArea) {
            Row()[0] = id + ": ";  // the area is too short for this record: nothing to read
            return;
        }
        if (rec.Missing()) id += ": ---   ------------ ";
        else if ((now - rec.time) * kMsPerDay <= kNewForMs) id += ": new  ";
        else id += ": old  " + DottedDateTimeText(rec.time);
        std::string data;
        for (uint8_t v : rec.b) data += (data.empty() ? "" : " ") + Hex(v, 2);
        recordId_ = {id, data};
    }
    // A record without decoded values: its code row alone.
    void Empty() {
        std::vector<std::string>& row = Row();
        row[0] = recordId_[0];
        row[1] = recordId_[1];
    }
    void Add(const std::string& name, const std::string& value, uint32_t raw, const std::string& desc) {
        std::vector<std::string>& row = Row();
        // The code and data bytes go only into the first row of a record; its further rows leave
        // these two columns alone.
        if (recordRow_) {
            row[0] = recordId_[0];
            row[1] = recordId_[1];
            recordRow_ = false;
        }
        row[2] = name;
        row[3] = value;
        // The hex width follows the size of the value: 500 is shown as "500 (0x01F4)", 255 as "255
        // (0xFF)".
        const int digits = raw > 0xFFFF ? 8 : raw > 0xFF ? 4 : 2;
        // Dashes tell a value never received from a real zero. RecordRows sends missing records 0
        // to 7 to Empty, so this matters for the undecoded ones.
        row[4] = rec_->Missing() && raw == 0 ? "---" : std::to_string(raw) + " (0x" + Hex(raw, digits) + ")";
        row[5] = desc;
    }

private:
    std::vector<std::string>& Row() {
        // Uses up the rows made by Reset before adding more. Growing may move the rows, so a
        // returned reference holds only until the next call.
        if (next_ >= grid_.rows.size()) grid_.rows.emplace_back(kDiagColumns);
        return grid_.rows[next_++];
    }
    TDaliGridText& grid_;
    size_t next_ = 0;
    bool recordRow_ = false;
    const DiagRecord* rec_ = nullptr;
    std::array<std::string, 2> recordId_;
};

struct DiagScales {
    // Scales learnt from one record and used by later ones: record 2 sets vdd for record 3, record
    // 4 sets clock for record 7. Records must therefore be decoded in ascending order; when the
    // source record is missing, the start value stays in force.
    int32_t vdd = kVddStart;
    int32_t clock = kClockStart;
};

void DriverRows(DiagRows& out, const DiagRecord& d) {
    // The version bytes are joined high byte first, unlike Word(): bytes 05 01 show "05,01" and
    // raw 0x0501.
    out.Add("DaliDrv_Ver", Hex(d.b[0], 2) + "," + Hex(d.b[1], 2), static_cast<uint32_t>(d.b[0]) << 8 | d.b[1],
            "uplna verze driveru DALI");
    if (const uint32_t x = static_cast<uint32_t>(d.b[2]) << 8 | d.b[3]; x > 0)
        out.Add("DaliDrv_X - rezerva", Hex(d.b[2], 2) + "," + Hex(d.b[3], 2), x, "");
    // The same mask decides in StepDiagRead which records are asked for.
    out.Add("Diag. mask", Hex(d.Word(4), 4), d.Word(4), "rozsah podporovany diag hodnot");
}

void TemperatureRows(DiagRows& out, const DiagRecord& d) {
    // The value is signed but the raw column keeps the unsigned byte: -10 degrees shows raw 246
    // (0xF6). The two switching thresholds below are read as unsigned.
    out.Add("TempCPU [st.C]", std::to_string(d.Signed(0)), d.b[0], "");
    out.Add("TempDaliPwr [st.C]", std::to_string(d.Signed(1)), d.b[1], "ADC16b: 0x" + Hex(d.Word(2), 4));
    out.Add("TempDaliPwr - switch On [st.C]", std::to_string(d.b[4]), d.b[4], "teplota pro opetovne zapnuti");
    out.Add("TempDaliPwr - switch Off [st.C]", std::to_string(d.b[5]), d.b[5], "teplota pro vypnuti pro prehrati");
    out.Add("BusPowerDownTime [ms]", std::to_string(d.Word(6)), d.Word(6), "doba sbernice ve stavu LOW");
}

// Four bus voltages of bytes 4..7, measured by the 8-bit converter against the supply voltage.
void VoltageRows(DiagRows& out, const DiagRecord& d, int32_t vdd, const std::array<const char*, 8>& texts) {
    // The texts alternate name and description, two per voltage. The integer division rounds down:
    // raw 128 at 3300 mV gives 1650.
    for (size_t k = 0; k < 4; ++k) {
        const uint8_t raw = d.b[4 + k];
        out.Add(texts[2 * k], std::to_string(raw * vdd / 256), raw, texts[2 * k + 1]);
    }
}

void SupplyRows(DiagRows& out, const DiagRecord& d, DiagScales& s) {
    // Set before the early return below, so record 3 gets the measured supply even when this
    // driver has no divider input. A byte of 206 gives 3296 mV.
    s.vdd = d.b[3] * 16;
    out.Add("VDD: [mV]", std::to_string(s.vdd), d.b[3], " (16mV/bit)");
    const std::string divider = "UDPWR: ADCMulti (delic napeti):";
    if (d.b[0] < 1) {
        out.Add(divider, "neni podporovano", d.b[0], "not used ADC");
        return;
    }
    // The divider comes in sixteenths and is kept as an integer scaled by 10000: byte 40 gives
    // 25000, shown as 2.5. With a supply of 3296 mV and byte 2 at 128, adc is 1648 mV and the
    // computed bus voltage 4120 mV.
    const int32_t multi = d.b[1] * 10000 / 16;
    out.Add(divider, FloatToStrGeneral(multi / 10000.0, 15), d.b[1], "used ADC" + std::to_string(d.b[0]));
    const int32_t adc = d.b[2] * s.vdd / 256;
    out.Add("UDPWR: 8bitADC [mV]", std::to_string(adc), d.b[2], " (" + std::to_string(d.b[2] * 100 / 255) + "% Vdd)");
    out.Add("UDPWR: vypocet [mV]", std::to_string(static_cast<int64_t>(adc) * multi / 10000), d.b[2],
            " prepocteno pres ADCMulti");
    VoltageRows(out, d, s.vdd,
                {"UDPWR-OFF: 8bitADC [mV]", "Napeti sbernice pri vypnutem zdroji", "UDPWR-STOP: 8bitADC [mV]",
                 "Napeti sbernice pri poslednim stop bitu", "UDPWR-MIN: 8bitADC [mV]",
                 "Minimalni napeti sbernice pri beznem provozu", "UDPWR-MAX: 8bitADC [mV]",
                 "Maximalni napeti sbernice pri beznem provozu"});
}

void GpioRows(DiagRows& out, const DiagRecord& d, const DiagScales& s) {
    std::string bits;
    // Bit 7 goes first so that the digits line up with the signal names in the row's label, CDEN
    // leftmost.
    for (int bit = 7; bit >= 0; --bit) bits += (d.b[0] >> bit) & 1 ? "1 " : "0 ";
    out.Add("GPIOState = CDEN,DALION,RX3,CD,TXIN,TXOUT,RX2,RX1", bits, d.b[0], "PC11,PA12,PC9,PC8,PC7,PC6,PA1,PA0");
    VoltageRows(out, d, s.vdd,
                {"UDRX-OFF: 8bitADC [mV]", "Napeti DALI_RX pri vypnutem zdroji", "UDRX-STOP: 8bitADC [mV]",
                 "Napeti DALI_RX pri poslednim stop bitu", "UDRX-MIN: 8bitADC [mV]",
                 "Minimalni napeti DALI_RX  pri beznem provozu", "UDRX-MAX: 8bitADC [mV]",
                 "Maximalni napeti DALI_RX  pri beznem provozu"});
}

// Records 0xD4 and 0xD5: the timer of the transmitter or the receiver, its half bit and the
// corrections (signed, shown when set) in its own clock.
void TimerRows(DiagRows& out, const DiagRecord& d, const char* prefix, const char* halfbit, int32_t clock) {
    const std::string p = prefix;
    out.Add(p + "Timer clk [ns]:", std::to_string(d.Word(0)), d.Word(0), "rozliseni pouziteho casovace (500ns => 2MHz)");
    out.Add(p + halfbit, Micro(d.Word(2), clock), d.Word(2), "delka zakladniho halfbitu");
    const std::array<std::array<const char*, 2>, 4> corrections = {{{"TXDEALYL [us]:", "korekce zpozdeni spadove hrany"},
                                                                    {"TXDEALYH [us]:", "korekce zpozdeni nabezne hrany"},
                                                                    {"TXTECORRL [us]:", "korekce casu pro aktivni uroven"},
                                                                    {"TXTECORRH [us]:", "korekce casu pro klidovou uroven"}}};
    // Corrections of zero get no row. The value is signed while the raw column is not: byte 0xFE
    // at 500 ns shows -1 us beside raw 254.
    for (size_t k = 0; k < 4; ++k)
        if (d.b[4 + k] != 0) out.Add(p + corrections[k][0], Micro(d.Signed(4 + k), clock), d.b[4 + k], corrections[k][1]);
}

void EchoRows(DiagRows& out, const DiagRecord& d) {
    const std::array<std::array<const char*, 2>, 4> rows = {{{"DRXECHO: halfbit Low [us]:", "1xTE (333-500us)"},
                                                             {"DRXECHO: halfbit High [us]:", "1xTE (333-500us)"},
                                                             {"DRXECHO: twohalfbit Low [us]:", "2xTE (666-1000us)"},
                                                             {"DRXECHO: twohalfbit High [us]:", "2xTE (666-1000us)"}}};
    for (size_t k = 0; k < 4; ++k) out.Add(rows[k][0], Micro(d.Word(2 * k), kEchoClock), d.Word(2 * k), rows[k][1]);
}

void MeasureRows(DiagRows& out, const DiagRecord& d, int32_t clock) {
    const std::array<std::array<const char*, 2>, 6> rows = {
        {{"TXMEAS: T->B->R FALL [us]:", "zpozdeni reakce RX pri stazeni sbernice"},
         {"TXMEAS: T->B FALL [us]:", "zpozdeni stazeni sbernice"},
         {"TXMEAS: T->B->R RISE [us]:", "zpozdeni reakce RX pri uvolneni sbernice"},
         {"TXMEAS: T->B RISE [us]:", "zpozdeni uvolneni sbernice"},
         {"TXMEAS: Tstop->B->R RISE [us]:", "zpozdeni reakce RX pri uvolneni sbernice STOPBIT"},
         {"TXMEAS: Tstop->B RISE [us]:", "zpozdeni uvolneni sbernice STOPBIT"}}};
    // The rows at even k are shown even when zero; those at odd k appear only with a value.
    for (size_t k = 0; k < 6; ++k)
        if (k % 2 == 0 || d.b[k] != 0) out.Add(rows[k][0], Micro(d.b[k], clock), d.b[k], rows[k][1]);
    out.Add("TXMEAS: TxRxLostFall:", std::to_string(d.b[6]), d.b[6], "pocet chybejicich reakci RX na zmenu TX");
    out.Add("TXMEAS: ???:", std::to_string(d.b[7]), d.b[7], "");
}

void PlainRows(DiagRows& out, const DiagRecord& d) {
    // Two rows of four bytes. Bytes 34 12 78 56 show as "1234,5678" with the raw value 0x56781234.
    for (size_t at = 0; at < 8; at += 4)
        out.Add("Diag.X", Hex(d.Word(at), 4) + "," + Hex(d.Word(at + 2), 4), d.Word(at) | d.Word(at + 2) << 16, "");
}

void RecordRows(DiagRows& out, int32_t r, const DiagRecord& d, DiagScales& s) {
    constexpr int32_t kLastDecoded = 7;
    // A missing decoded record must not reach its decoder: its zero bytes would show as
    // measurements, and record 2 or 4 would overwrite the start scales with 0.
    if (r <= kLastDecoded && d.Missing()) {
        out.Empty();
        return;
    }
    switch (r) {
    case 0: DriverRows(out, d); break;
    case 1: TemperatureRows(out, d); break;
    case 2: SupplyRows(out, d, s); break;
    case 3: GpioRows(out, d, s); break;
    case 4:
        // Kept in the scales because the measurements of record 7 are counted in this clock.
        s.clock = static_cast<int32_t>(d.Word(0));
        TimerRows(out, d, "DTX: ", "TXTE - halfbit [us]:", s.clock);
        break;
    // The receiver's clock serves its own rows only and is not stored, so record 7 still uses the
    // transmitter's.
    case 5: TimerRows(out, d, "DRX: ", "RXTE - halfbit [us]:", static_cast<int32_t>(d.Word(0))); break;
    case 6: EchoRows(out, d); break;
    case 7: MeasureRows(out, d, s.clock); break;
    default: PlainRows(out, d); break;
    }
}

}  // namespace

int32_t TDALISEARCH::dDiagGridUpdate(TDaliGridText& aGrid) const {
    const std::vector<uint8_t>* area = DaliACObject ? &DaliACObject->MemSlaveData : nullptr;
    // Without room for even one record the grid becomes a single row under its headers.
    const bool records = area && area->size() >= static_cast<size_t>(kDiagRecordBytes);
    aGrid.Reset(kDiagColumns, records ? kDiagRows : 1);
    aGrid.headers = {"RecID", "RecData", "Name", "Value", "RAW Value", "Desc"};
    aGrid.widths = {55, 5, 200, 50, 100, 200};
    if (!records) return 0;
    // Read once, so the ages of the records are measured against the same moment.
    const TDateTime now = Ctx().clock().Now();
    DiagRows out(aGrid);
    DiagScales scales;
    for (int32_t r = 0; r < kDiagRecordCount; ++r) {
        const DiagRecord d = RecordAt(*area, r);
        // A record outside the area gets its row from Start already and must not be decoded.
        out.Start(r, d, now);
        if (d.inArea) RecordRows(out, r, d, scales);
    }
    return 0;
}
