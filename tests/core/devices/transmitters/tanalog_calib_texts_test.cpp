// What the calibration tool of an analog input channel shows and exports: the grids' texts
// from the service memory and the reference points, and the clipboard text. Expected numbers
// were worked out by hand from the formulas of the calibration.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/tanalog_calib_export.h"
#include "core/devices/transmitters/tanalog_calib_texts.h"
#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/model/object.h"
#include "core/model/hex_texts.h"
#include "core/model/text_helpers.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Text handed to TAnalogRawGridTexts for a reading at full scale, such as U_lo at 65535 below.
const std::string kOver = "----";

// Channel 0 of a transmitter whose service memory holds the factory coefficients and the
// readings of the first demonstration point.
class TAnalogCalibTexts : public ::testing::Test {
protected:
    // Declared before cal, so it is built first and destroyed last: cal and channel hold plain
    // pointers into this element.
    std::unique_ptr<TTOLKElementTANALOG> e = MakeProjectDevice<TTOLKElementTANALOG>(0x8C0100, 4);
    TTOLKObject* channel = e->ObjectOfIndex(0);
    TTAnalogCalibration cal{e.get(), channel};

    void SetUp() override {
        // Must precede LoadFactoryCoefficients: assign wipes the image, and a shorter image would
        // be left without coefficients. The words at 0, 2 and 4 are U_hi, U_lo and U_in; the
        // reference reading at 6 stays 0.
        channel->MemSlaveData.assign(256, 0);
        SetWord(0, 49273);
        SetWord(2, 65535);
        SetWord(4, 49431);
        cal.LoadFactoryCoefficients();
        Refresh();
    }
    // Low byte first, as the service memory keeps its words. There is no bounds check, so the
    // image must already reach at + 1.
    void SetWord(size_t at, uint16_t value) {
        channel->MemSlaveData[at] = static_cast<uint8_t>(value);
        channel->MemSlaveData[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    // The order matters. The first read fetches the device's set, the recalculation makes the new
    // set from it and the points, and the second read works out the current values with that new
    // set. After a single read the new values would still rest on zero coefficients.
    void Refresh() {
        cal.ReadDeviceCoefficients();
        cal.RecalcCoefficients();
        cal.ReadDeviceCoefficients();
    }
    // Collects only what stands before a CR LF. A last line without its line end would not be
    // counted, so the check on the final position reports it. An empty text gives no lines and
    // passes.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        size_t at = 0;
        for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        EXPECT_EQ(at, text.size()) << "every line ends with CR LF";
        return lines;
    }
    // Works like Lines with a tab as terminator, not separator: 27 cells mean 27 tabs, and the
    // last cell has one too.
    static std::vector<std::string> Cells(const std::string& line) {
        std::vector<std::string> cells;
        size_t at = 0;
        for (size_t end; (end = line.find('\t', at)) != std::string::npos; at = end + 1)
            cells.push_back(line.substr(at, end - at));
        EXPECT_EQ(at, line.size()) << "every cell is followed by a tab";
        return cells;
    }
};

TEST_F(TAnalogCalibTexts, ExportOfNoPointIsTheIdLineAndTwoHeaderRows) {
    const std::vector<std::string> lines = Lines(TAnalogExportText(cal, TAnalogExportGrid(cal)));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("ID/CH: 8C0100/0  ")) << lines[0];
    EXPECT_EQ(lines[0], "ID/CH: 8C0100/0  " + e->Nazev(0, false, true, false));
    const std::vector<std::string> first = Cells(lines[1]);
    ASSERT_EQ(first.size(), 27u);
    // Cells 0 to 20 belong to a point and are blank here; C0 to C5 start at cell 21, printed in
    // decimal, so $D337 appears as 54071.
    EXPECT_TRUE(std::all_of(first.begin(), first.begin() + 21, [](const std::string& c) { return c.empty(); }));
    EXPECT_EQ(std::vector<std::string>(first.begin() + 21, first.end()),
              (std::vector<std::string>{"54071", "4113", "54073", "53761", "17135", "34952"}))
        << "no point: the new set is the factory set";
    const std::vector<std::string> header = Cells(lines[2]);
    ASSERT_EQ(header.size(), 27u);
    EXPECT_EQ(header.front(), "No.");
    EXPECT_EQ(header.back(), "C Rt");
}

TEST_F(TAnalogCalibTexts, ExportOfTheDemonstrationPoints) {
    cal.AddDemoPoints();
    const std::vector<std::string> lines = Lines(TAnalogExportText(cal, TAnalogExportGrid(cal)));
    // The ID line, two header rows and 13 demonstration points. Point n is therefore at lines[n +
    // 2].
    ASSERT_EQ(lines.size(), 16u);
    // Starts at 1 because the ID line is not divided by tabs.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(Cells(lines[i]).size(), 27u) << i;

    const std::vector<std::string> voltage = Cells(lines[3]);
    // The reference is printed from its stored units, not from what was typed: 40672 / 4096 =
    // 9.9297 V. The raw readings follow in the order U_in, U_hi, U_lo, which differs from their
    // order in the memory.
    EXPECT_EQ(std::vector<std::string>(voltage.begin(), voltage.begin() + 9),
              (std::vector<std::string>{"1", "U", "9.9297", "", "", "0x01", "49431", "49273", "65535"}));
    // The candidate for Cn is in cell 21 + n, under the new set's value in the row above the
    // header.
    EXPECT_FALSE(voltage[21].empty()) << "a C0 candidate";
    EXPECT_FALSE(voltage[23].empty()) << "a C2 candidate";
    EXPECT_TRUE(voltage[22].empty()) << "no current candidate from a voltage";
    EXPECT_TRUE(voltage[11].empty());
    EXPECT_FALSE(voltage[9].empty());
    EXPECT_EQ(voltage[10].find('%'), std::string::npos) << "the deviation goes without %";

    const std::vector<std::string> resistance = Cells(lines[6]);
    // Two scales meet in this row: the resistance is kept in quarter ohms, 2760 / 4 = 690, and the
    // voltmeter reading in 1/16384 V, 12517 / 16384 = 0.76398.
    EXPECT_EQ(std::vector<std::string>(resistance.begin(), resistance.begin() + 9),
              (std::vector<std::string>{"4", "R+U", "0.76398", "", "690", "0x43", "3784", "52255", "15274"}))
        << "the voltmeter reading takes the voltage column";
    EXPECT_FALSE(resistance[25].empty()) << "a C4 candidate";
}

TEST_F(TAnalogCalibTexts, CoefficientChange) {
    struct Case {
        int32_t oldValue, newValue;
        const char* text;
    };
    // A zero on either side gives the question mark, which also avoids dividing by an old value of
    // 0. Percentages are cut, not rounded, to two places: 54071 to 53801 is -0.4993 %, shown as
    // -0,49%. The decimal sign is a comma.
    const Case cases[] = {
        {0, 1000, "   ?   "},  {1000, 0, "   ?   "},   {0xD337, 0xD337, "   =   "}, {1000, 1500, "50,00%"},
        {1000, 1234, "23,40%"}, {1000, 995, "-0,50%"}, {54071, 54171, "0,18%"},     {54071, 53801, "-0,49%"},
        {1000, 500, "-50,00%"},
    };
    for (const Case& c : cases) EXPECT_EQ(TAnalogCoefficientChangeText(c.oldValue, c.newValue), c.text) << c.oldValue << " " << c.newValue;
}

TEST_F(TAnalogCalibTexts, SetupLabelSpellsOutTheControlBytes) {
    // $C5 is 1100 0101: the two top bits give START and LOCK, the low bits the state 5. $93 below
    // is 1001 0011: bit 7 is SWLOAD, bit 4 LOWRANGE, and the low bits are the measurement type 3.
    channel->MemSlaveData[128] = 0xC5;
    channel->MemSlaveData[129] = 0x93;
    SetWord(130, 10);
    // The largest word shows that the delays are printed unsigned.
    SetWord(132, 0xFFFF);
    SetWord(134, 7);
    EXPECT_EQ(TAnalogSetupLabelText(cal),
              "C5:START=1, LOCK=1, DATAREADY=0, MEASSTATE=5    93:SWLOAD=1, SWUP=0, SWDOWN=0, LOWRANGE=1, "
              "MEASTYPE=3, MEASDELAY=10, LOCKDELAY=65535, TIMER=7");
}

TEST_F(TAnalogCalibTexts, RawGridOfReadMemory) {
    SetWord(6, 2005);
    Refresh();
    const TTAnalogRawGridTexts g = TAnalogRawGridTexts(cal, kOver);
    EXPECT_EQ(g[0][0], "2.5003 V") << "(2^24 - 1) div 2005 x 0.29882812 mV";
    EXPECT_EQ(g[1][0], "U_In");
    EXPECT_EQ(g[1][1], "0xC117");
    EXPECT_EQ(g[1][2], "2.4891 V");
    EXPECT_EQ(g[1][3], "9.9568 V") << "49431 x C0 shr 16 = 40783 at 1/4096 V";
    // Same value as the hex cell checked next: 40783 = $9F4F, and 40783 / 4096 = 9.9568.
    EXPECT_EQ(g[1][5], "0x9F4F");
    EXPECT_EQ(g[2][1], kOver) << "I_In reads U_lo, at full scale";
    EXPECT_EQ(g[6][0], "Rt_2k");
    // No Refresh follows: the raw cell of the current obeys the switch at the next call.
    cal.UlowOnInput = false;
    EXPECT_EQ(TAnalogRawGridTexts(cal, kOver)[2][1], "0xC117") << "the current through U_in";
}

TEST_F(TAnalogCalibTexts, RawGridOfUnreadOrMissingMemory) {
    // Memory that is present but zero differs from missing memory: a raw zero is shown as 0x0000,
    // while a zero reference reading, which cannot be divided by, is shown as a dash.
    channel->MemSlaveData.assign(256, 0);
    Refresh();
    TTAnalogRawGridTexts g = TAnalogRawGridTexts(cal, kOver);
    EXPECT_EQ(g[0][0], "-") << "no reference reading yet";
    EXPECT_EQ(g[1][1], "0x0000");
    // Again without Refresh, so the dashes prove that the texts look at the memory itself and not
    // just at values kept from the last read.
    channel->MemSlaveData.clear();
    g = TAnalogRawGridTexts(cal, kOver);
    EXPECT_EQ(g[0][0], "-");
    for (size_t row = 1; row < 7; ++row) EXPECT_EQ(g[row][1], "-") << row;
}

TEST_F(TAnalogCalibTexts, ReferenceGridRowsFollowTheUsedSlots) {
    cal.AddDemoPoints();
    // Points are numbered from 1, so this frees TestPoints[1]. The rows close up: rows[1] shows
    // point 3 and rows[2] point 4, the first resistance.
    cal.ClearRefPoint(2);
    cal.RecalcCoefficients();
    const std::vector<std::vector<std::string>> rows = TAnalogRefGridRows(cal);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[1][0], "3") << "a row shows its point's number";
    EXPECT_EQ(rows[0][1], "9.9297 V");
    EXPECT_NE(rows[0][2].find(" V ("), std::string::npos) << rows[0][2];
    EXPECT_TRUE(rows[0][3].ends_with(" %)")) << rows[0][3];
    // The reference in its stored units, 40672 = $9EE0; column 11 likewise holds the raw U_hi,
    // 49273 = $C079.
    EXPECT_EQ(rows[0][4], "9EE0");
    EXPECT_FALSE(rows[0][5].empty());
    // Candidate columns run from 5 for C0, so C1 is column 6 and C4 column 9. The cell ends with
    // the candidate as four hex digits.
    EXPECT_TRUE(rows[0][5].ends_with(IntToHexStrAnsi(static_cast<uint32_t>(cal.TestPoints[0].Candidates[0]), 4)));
    EXPECT_TRUE(rows[0][6].empty()) << "no current candidate";
    EXPECT_EQ(rows[0][11], "C079");
    const std::vector<std::string>& r = rows[2];
    EXPECT_EQ(r[1], "690 " + OhmSignText() + ", 0.76398 V");
    EXPECT_NE(r[3].find("  / "), std::string::npos) << "the low range's resistance beside it";
    EXPECT_FALSE(r[9].empty()) << "a C4 candidate";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
