#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "tests/core/devices/dali/dali_engine_rig.h"

namespace VORNA_UNITY_ID {

// The commissioning engine on a driver with a record cache, against the simulated gateway: the
// record scan, the search read through the cache with its report, and lamp values moved by
// macro commands.

namespace {

constexpr uint8_t kRCache = 0x01;
constexpr uint8_t kMacros = 0x03;


TEST(DaliCacheEngine, RecordScanFillsTheLampsAndEndsIdle) {
    DaliEngineRig rig({}, kRCache);
    auto& gear = rig.gateway.bus.gear;
    gear = {DaliGear(0, 0x0001), DaliGear(3, 0x0102), DaliGear(10), DaliGear(33), DaliGear(63, 0x8000)};
    gear[2].deviceType = 8;
    gear[3].live.dimmingCurve = 1;
    gear[3].live.maxLevel = 200;
    rig.gateway.incompleteSteps = {{63, 20}};
    rig.gateway.scanChunk = 20;
    TDALISEARCH& e = rig.Start();
    DaliRecordingView view;
    e.View = &view;
    rig.Lock();
    e.ControlAction(6);
    EXPECT_EQ(e.AState, 7);
    ASSERT_TRUE(rig.RunToLocked(500));
    EXPECT_EQ(rig.Commands("64"), (DaliTexts{"64 00 01"}));
    EXPECT_TRUE(rig.Commands("44").empty()) << "no address scan word by word";
    for (int n : {0, 3, 10, 33, 63}) EXPECT_EQ(e.Lamp(n)->ConfigState, 3) << n;
    EXPECT_EQ(e.Lamp(1)->ConfigState, 0);
    EXPECT_EQ(e.Lamp(3)->GroupsRead, 0x010200u);
    EXPECT_EQ(e.Lamp(10)->GetDeviceType(), 8);
    EXPECT_EQ(e.Lamp(33)->Values[238], 1 | kDaliValValid) << "linear";
    EXPECT_EQ(e.Lamp(33)->Values[161], 200 | kDaliValValid);
    EXPECT_EQ(e.Lamp(10)->Values[238], 0) << "no curve of a device type 8 gear";
    // A63's record stayed incomplete after step 20: groups and device type, no levels.
    EXPECT_EQ(e.Lamp(63)->GroupsRead, 0x800000u);
    EXPECT_EQ(e.Lamp(63)->Values[153], 6 | kDaliValValid);
    EXPECT_EQ(e.Lamp(63)->Values[161], 0);
    EXPECT_EQ(e.Lamp(63)->BWDCollCount, 10);
    EXPECT_TRUE(std::count(view.panels.begin(), view.panels.end(), TDaliPanelMode::Record) > 0);
}

// The driver checks one address after the other while the bar (gear found + 1 of 64) stands
// still: the label says what goes on and how many gear were found, never a bare "7 %".
TEST(DaliCacheEngine, TheRecordScanSaysInWordsWhatItDoes) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    DaliEngineRig rig({}, kRCache);
    rig.gateway.bus.gear = {DaliGear(0), DaliGear(1), DaliGear(2), DaliGear(3)};
    rig.gateway.scanChunk = 2;
    TDALISEARCH& e = rig.Start();
    DaliRecordingView view;
    e.View = &view;
    rig.Lock();
    e.ControlAction(6);
    ASSERT_TRUE(rig.RunToLocked(500));
    // The driver checks the addresses before it has found any gear; it reads their records while
    // it goes on finding more, to the last of the four.
    const std::string busy = LngGetTextRepl(nullptr, "DALIConfig/RecordScanBusy", "%n", "0");
    const std::string read = StrReplace(LngGetTextRepl(nullptr, "DALIConfig/RecordScanRead", "%n", "4"), "%r", "4", true);
    std::vector<std::string> labels;
    for (const TDaliProgressView& bar : view.bars)
        if (bar.visible && bar.max == 64 && bar.position < 64) labels.push_back(bar.label);
    ASSERT_FALSE(labels.empty());
    EXPECT_NE(std::find(labels.begin(), labels.end(), busy), labels.end()) << "the driver scans";
    EXPECT_NE(std::find(labels.begin(), labels.end(), read), labels.end()) << "then the records of all four are read";
    for (const std::string& label : labels) {
        EXPECT_NE(label.find_first_not_of("0123456789 %"), std::string::npos) << "a bare percentage: " << label;
        EXPECT_EQ(label.find('%'), std::string::npos) << "no placeholder left: " << label;
    }
    for (int n : {0, 1, 2, 3}) EXPECT_EQ(e.Lamp(n)->ConfigState, 3) << n;
}

// "All": the lamps and the gateway's gear table are cleared, the search reports its counts and
// waits; only "@Next" gives the gear without a unique address their addresses.
TEST(DaliCacheEngine, SearchAllReportsAndWaitsForNext) {
    DaliEngineRig rig({}, kRCache);
    auto& gear = rig.gateway.bus.gear;
    gear = {DaliGear(0), DaliGear(1), DaliGear(1), DaliGear(0xFF), DaliGear(0xFF)};
    const std::vector<uint8_t> table = Mem6Image(40, {{10, {16, 2}}, {16, {0x81, 0, 0x83, 0, 0x85, 0}}});
    SetMem6(*rig.device, table);
    rig.deviceMem6 = table;
    TDALISEARCH& e = rig.Start();
    DaliRecordingView view;
    e.View = &view;
    rig.Lock();
    ASSERT_EQ(e.Lamp(1)->ConfigState, 3) << "known from the gateway's table";
    e.ControlAction(8);
    for (int n = 0; n < kDaliLampGroup0; ++n) ASSERT_EQ(e.Lamp(n)->ConfigState, 0) << n;
    for (int n = 0; n < 3; ++n) EXPECT_EQ(e.DaliACMB2->GetCGConfigData(kCGTableConfig, n, 0xFFFF), 0u) << n;
    EXPECT_EQ(e.SearchCFG, 0x4647);
    ASSERT_TRUE(rig.RunToState(18, 500));
    EXPECT_EQ(rig.deviceMem6, rig.device->MemType6.Mem) << "the cleared table was written";
    EXPECT_NE(rig.deviceMem6, table);
    EXPECT_EQ(rig.Commands("62"), (DaliTexts{"62 47 46"}));

    ASSERT_FALSE(view.shown.empty());
    const DaliRecordingView::Report r = view.shown.back();
    EXPECT_TRUE(r.modal);
    EXPECT_EQ(r.caption, "Dali search");
    EXPECT_EQ(r.b1, "@Next");
    EXPECT_EQ(r.b2, "@Read");
    EXPECT_EQ(r.b3, "@Cancel");
    EXPECT_EQ(r.text,
              "Na sběrnici byla nalezena ovládací zařízení.\r\nS platnou adresou zařízení: 2\r\n"
              "Bez nastavené adresy: 2\r\nS duplicitní adresou zařízení: 1\r\n\r\nCelkem nalezeno: 5\r\n\r\n"
              "  Tlačítkem \"@Next\" se provede zápis platných adres do ovládacích zařízení.");

    // The report waits: the driver is polled, no gear gets an address.
    const size_t polls = rig.Commands("1F 00 00").size();
    rig.Tick(50);
    EXPECT_EQ(e.AState, 18);
    EXPECT_GE(rig.Commands("1F 00 00").size(), polls + 40);
    const auto programmed = [&] {
        const DaliTexts f = rig.gateway.bus.FrameTexts();
        return std::count_if(f.begin(), f.end(), [](const std::string& s) { return s.starts_with("B7"); });
    };
    EXPECT_EQ(programmed(), 0);

    e.ShowReportOnClick(1);
    EXPECT_TRUE(view.shown.back().text.empty()) << "the report is hidden";
    ASSERT_TRUE(rig.RunToLocked(800));
    EXPECT_EQ(programmed(), 3);
    std::vector<int> addrs;
    for (const SimDaliGear& g : gear) addrs.push_back(g.live.shortAddr);
    std::sort(addrs.begin(), addrs.end());
    EXPECT_EQ(addrs, (std::vector<int>{0, 1, 2, 3, 4}));
    for (int n = 0; n < 5; ++n) EXPECT_EQ(e.Lamp(n)->ConfigState, 3) << n;
    EXPECT_EQ(e.SearchCFG, 0);
}

// After the search each record without a unique address is read once more for the address the
// driver proposes; a driver that proposes none does not keep the engine from its report.
TEST(DaliCacheEngine, SearchRecordsAreReadAgainOnlyOnce) {
    DaliEngineRig rig({}, kRCache);
    TDALISEARCH& e = rig.Start();
    DaliRecordingView view;
    e.View = &view;
    e.SearchCFG = 0x4646;
    e.SetSearchState(16);
    e.AState = 17;
    const auto reply = [&](uint8_t code, uint32_t low, uint32_t high) {
        std::vector<uint8_t> r{0x5D, 0x02, 0x00, code};
        for (uint32_t w : {low, high})
            for (int i = 0; i < 4; ++i) r.push_back(static_cast<uint8_t>(w >> (8 * i)));
        rig.obj->CMD.clear();
        rig.obj->MemStateState = 8;
        rig.obj->MemSlaveState = r;
        e.TimeProcess(kDaliTick);
    };
    reply(0x40, 0x03123456, 0xFF223344);  // A1, and a gear without address
    EXPECT_EQ(rig.obj->CMD, (std::vector<uint8_t>{5, 0xFE, 0x1F, 0x00, 0x00, 0x01}));
    reply(0x01, 0xFF223344, 0xFFFFFFFF);  // no address proposed
    EXPECT_EQ(e.AState, 18);
    ASSERT_FALSE(view.shown.empty());
    EXPECT_EQ(view.shown.back().b1, "@Next");
    EXPECT_NE(view.shown.back().text.find("Bez nastavené adresy: 1"), std::string::npos);
}

// "Analyse all gear" reads no groups, but the gear that answered it are there: after the report,
// whether it is still open or was cancelled, only the lamps whose gear stayed silent are lost and
// offered for removal. A lamp known before stands as it was; one lost before is present again,
// its groups to be read; gear the table did not know stays unknown until it is read.
TEST(DaliCacheEngine, AnalyseThenCancelLosesOnlyTheGearThatStayedSilent) {
    DaliEngineRig rig({}, kRCache);
    auto& gear = rig.gateway.bus.gear;
    gear = {DaliGear(0, 0x0001, 0x100001), DaliGear(1, 0x0002, 0x100002), DaliGear(2, 0, 0x100003),
            DaliGear(9, 0, 0x100004), DaliGear(0xFF, 0, 0x100005)};
    TDALISEARCH& e = rig.Start();
    DaliRecordingView view;
    e.View = &view;
    rig.Lock();
    const auto known = [&](int32_t n, uint32_t groups, uint8_t state) {
        TDaliLamp& lamp = *e.Lamp(n);
        lamp.ShortAddr = static_cast<uint8_t>(n * 2 + 1);
        lamp.Groups = lamp.GroupsRead = groups << 8;
        lamp.ConfigState = state;
    };
    known(0, 0x0001, 3);
    known(1, 0x0002, 3);
    known(2, 0, 1);       // lost before, answering again
    known(5, 0x0004, 3);  // its gear is gone
    e.ControlAction(7);
    ASSERT_TRUE(rig.RunToState(18, 500));
    ASSERT_FALSE(view.shown.empty());
    EXPECT_NE(view.shown.back().text.find("S platnou adresou zařízení: 4"), std::string::npos) << view.shown.back().text;

    const auto lost = [&] {
        std::vector<int32_t> out;
        for (int32_t n = 0; n < kDaliLampGroup0; ++n)
            if (e.Lamp(n)->State() == 1) out.push_back(n);
        return out;
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        e.GetControlAvailable(0, true, true);
        EXPECT_EQ(lost(), (std::vector<int32_t>{5}));
        EXPECT_EQ(e.LampsLost, 1) << "only the silent lamp is offered for removal";
        for (int32_t n : {0, 1}) {
            EXPECT_EQ(e.Lamp(n)->ConfigState, 3) << n;
            EXPECT_EQ(e.Lamp(n)->BWDCollCount, 0) << n << ": no read error";
        }
        EXPECT_EQ(e.Lamp(0)->Groups, 0x0100u) << "its groups stand";
        EXPECT_EQ(e.Lamp(2)->ConfigState, 3);
        EXPECT_GT(e.Lamp(2)->BWDCollCount, 0) << "its groups were not read";
        EXPECT_EQ(e.Lamp(9)->ConfigState, 0) << "unknown before: left to a read";
        EXPECT_FALSE(e.Lamp(9)->NewLamp);
    };
    check("the report open");
    e.ShowReportOnClick(3);
    ASSERT_TRUE(rig.RunToLocked(100));
    check("after @Cancel");
}

TEST(DaliCacheEngine, ReportButtonsLeadOn) {
    struct Case {
        int32_t state;
        int32_t tag;
        int32_t want;
    };
    const Case cases[] = {
        {18, 2, 7},   // read the addressed gear: the record scan
        {18, 1, 16},  // assign addresses
        {18, 3, 1},   // cancel
        {18, 16, 1},
        {5, 2, 1},  // not in the report: back to the locked idle
    };
    for (const Case& k : cases) {
        DaliEngineRig rig({}, kRCache);
        TDALISEARCH& e = rig.Start();
        DaliRecordingView view;
        e.View = &view;
        e.AState = k.state;
        e.ShowReportOnClick(k.tag);
        EXPECT_EQ(e.AState, k.want) << k.state << " " << k.tag;
        ASSERT_FALSE(view.shown.empty());
        EXPECT_TRUE(view.shown.back().text.empty());
        if (k.want == 16) {
            EXPECT_EQ(e.SearchCFG, 0x1254);
        }
    }
}

TEST(DaliCacheEngine, SearchFindingNothingOffersOnlyCancel) {
    DaliEngineRig rig({}, kRCache);
    TDALISEARCH& e = rig.Start();
    DaliRecordingView view;
    e.View = &view;
    rig.Lock();
    e.ControlAction(7);
    ASSERT_TRUE(rig.RunToState(18, 300));
    const DaliRecordingView::Report r = view.shown.back();
    EXPECT_EQ(r.text, " Nenalezeno žádné ovládací zařízení!");
    EXPECT_EQ(r.b1, "");
    EXPECT_EQ(r.b2, "");
    EXPECT_EQ(r.b3, "@Cancel");
    e.ShowReportOnClick(3);
    EXPECT_TRUE(rig.RunToLocked(50));
}

// "Read all" on a device type 6 lamp: nine reads of the standard table and four others go out as
// one macro 3; a macro the driver drops is sent again on the next free step.
TEST(DaliCacheEngine, LampValuesReadByOneMacro) {
    for (int drops : {0, 1}) {
        DaliEngineRig rig({}, kMacros, 0x05);
        rig.gateway.bus.gear = {DaliGear(3)};
        rig.gateway.macroDrops = drops;
        TDALISEARCH& e = rig.Start();
        rig.Lock();
        TDaliLamp& lamp = *e.Lamp(3);
        lamp.ShortAddr = 7;
        lamp.ConfigState = 3;
        lamp.Values[153] = 6 | kDaliValValid;
        const std::vector<int> reads = {144, 151, 153, 154, 160, 161, 162, 163, 164, 237, 238, 240, 241};
        for (int op : reads) lamp.Values[static_cast<size_t>(op)] |= kDaliValReadRq;
        e.SearchSHORT = 1;
        e.NewRqDaliCmd = 0;
        EXPECT_EQ(e.SetSearchState(0x20300), 0x60300);
        ASSERT_TRUE(rig.RunToLocked(300)) << drops;
        for (int op : reads) EXPECT_TRUE(lamp.Values[static_cast<size_t>(op)] & kDaliValValid) << op;
        EXPECT_EQ(lamp.Values[238] & 0xFF, 0);
        EXPECT_EQ(lamp.Values[161] & 0xFF, 254);
        ASSERT_EQ(rig.gateway.queues.size(), 1u) << "one macro";
        EXPECT_EQ(rig.Commands("FF 83 E0 00 03 07 06 40").size(), static_cast<size_t>(1 + drops))
            << "macro 3 to A3 with four further queries";
        // The mirror matches what the driver built (record 0 came with the acknowledgment).
        const auto& queue = rig.gateway.queues.front();
        ASSERT_EQ(e.RCFWDcount, static_cast<int32_t>(queue.size()));
        EXPECT_EQ(queue.size(), 16u);
        for (size_t i = 0; i < queue.size(); ++i)
            EXPECT_EQ(e.RCGetDataLow(static_cast<int32_t>(i)) & 0x0FFFFFFF, queue[i].low & 0x0FFFFFFF) << i;
        EXPECT_EQ(rig.Commands("2").size(), 0u) << "no single frames";
    }
}

// A value write through a single-record macro: DTR0, the command twice, the query reading it
// back; the gear's variables are saved afterwards.
TEST(DaliCacheEngine, LampValueWrittenByMacroAndSaved) {
    DaliEngineRig rig({}, kMacros, 0x05);
    rig.gateway.bus.gear = {DaliGear(3)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    TDaliLamp& lamp = *e.Lamp(3);
    lamp.ShortAddr = 7;
    lamp.ConfigState = 3;
    lamp.Values[42] = 200 | kDaliValWriteRq;
    e.SetSearchState(0x20300);
    rig.gateway.bus.frames.clear();
    ASSERT_TRUE(rig.RunToLocked(300));
    const SimDaliGear& g = rig.gateway.bus.gear[0];
    EXPECT_EQ(g.live.maxLevel, 200);
    EXPECT_EQ(g.saved.maxLevel, 200) << "persistent variables saved";
    EXPECT_EQ(lamp.Values[161], 200 | kDaliValValid);
    EXPECT_EQ(lamp.Values[42] & kDaliValWriteRq, 0);
    const DaliTexts frames = rig.gateway.bus.FrameTexts();
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(DaliTexts(frames.begin(), frames.begin() + 4), (DaliTexts{"A3C8", "072A", "072A", "07A1"}));
}

// A prepared macro 5 moves a gear to its slot and into its wanted group; the acknowledged SET
// SHORT ADDRESS completes the move in the lamp table, and the variables are saved at the end.
TEST(DaliCacheEngine, PreparedAddressMoveRunsToItsEnd) {
    DaliEngineRig rig({}, kMacros, 0x05);
    rig.gateway.bus.gear = {DaliGear(5)};
    TDALISEARCH& e = rig.Start();
    rig.Lock();
    TDaliLamp& target = *e.Lamp(7);
    TDaliLamp& source = *e.Lamp(5);
    target.ShortAddr = 0x0F;
    target.OldShortAddr = 0x0B;
    target.ConfigState = 4;
    target.Groups = 0x0400;  // group 2
    source.ShortAddr = 255;
    ASSERT_NE(e.RCFWDCreateMakro(7, 5, 0), 0u);
    EXPECT_EQ(e.RCFWDWriteData[1], 0x00000F05u);
    EXPECT_EQ(e.RCFWDWriteData[2], 0x0004020Bu) << "present address, group 2 wanted and differing";
    e.AState = 0x70000;
    rig.gateway.bus.frames.clear();
    ASSERT_TRUE(rig.RunToLocked(300));
    const SimDaliGear& g = rig.gateway.bus.gear[0];
    EXPECT_EQ(g.live.shortAddr, 7);
    EXPECT_EQ(g.live.groups, 0x0004);
    EXPECT_EQ(g.saved, g.live);
    const DaliTexts frames = rig.gateway.bus.FrameTexts();
    ASSERT_GE(frames.size(), 8u);
    EXPECT_EQ(DaliTexts(frames.begin(), frames.begin() + 8),
              (DaliTexts{"A30F", "0B80", "0B80", "0F90", "0F62", "0F62", "0FC0", "0FC1"}));
    EXPECT_EQ(target.OldShortAddr, 0);
    EXPECT_EQ(source.ShortAddr, 0) << "the old slot is free again";
    EXPECT_EQ(target.GroupsRead, 0x0400u);
    EXPECT_EQ(target.ConfigState, 3);
    EXPECT_FALSE(e.IsPerVarChanged());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
