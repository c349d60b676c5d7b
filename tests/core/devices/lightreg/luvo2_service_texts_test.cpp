// The service panel of the second-generation regulator: the PIR grid by device and firmware, the
// off-time list and its change of base byte 39, the simulated PIR error, the regulator command's
// button code, the light grid and the configuration-memory viewer's wait for a read.
#include "core/devices/lightreg/luvo2_service_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/light_corr.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/devices/lightreg/luvo2_state_texts.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// 0x07: second layout (R2, R29). 0x94: first layout without RL. 0x1C4x: BM39.
constexpr int32_t kIdR29 = 0x070000;
constexpr int32_t kIdPlain = 0x940100;
constexpr int32_t kIdBM39 = 0x1C4010;

// Open builds a device by id and firmware and loads a new model from it. The tests then put raw
// state bytes straight into the device's objects, as a read would, and compare the texts the
// service functions make from them.
class Luvo2ServiceTextsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Replaces both device and model, so references from an earlier Open or Obj call must not be
    // used afterwards.
    TLuvo2SetupModel& Open(int32_t id, int32_t fw = 300, bool online = false) {
        device = MakeLuvo2Device(id, {19}, fw);
        // The states the tests give are the device's.
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) o->MemStateTime = kStateReadTime;
        model = std::make_unique<TLuvo2SetupModel>();
        model->Load(*device, online, 0);
        return *model;
    }
    TTOLKObject& Obj(int32_t index) { return *device->ObjectOfIndex(index); }
    // Rows are counted from 1 here, so PirValue(10) is element 9 of the grid. at() throws if the
    // grid is shorter, instead of reading past its end.
    std::string PirValue(size_t row) { return Luvo2PirServiceRows(*model, &Obj(0)).at(row - 1).Value; }

    // Declared before the model and so destroyed after it: the model keeps working on this device
    // after Load, for example when it requests a memory read.
    std::unique_ptr<TTOLKElementLuvo2> device;
    std::unique_ptr<TLuvo2SetupModel> model;
};

TEST_F(Luvo2ServiceTextsTest, PirGridByDeviceAndFirmware) {
    // Byte 5 (255) feeds row 10 and byte 7 (12) row 11; bytes 8 and 9 form the diagnostic word low
    // byte first, 0x012C = 300, in row 12.
    const Bytes state = {0, 0, 0, 0, 0, 255, 0x31, 12, 0x2C, 0x01};
    // A new-layout device counts seconds; R29 from firmware 514 has the diagnostic word.
    Open(kIdR29, 514);
    ASSERT_TRUE(model->Regli29Used);
    Obj(0).MemState = state;
    EXPECT_EQ(PirValue(10), "255 ==> > 254 s");
    EXPECT_EQ(PirValue(11), "12");
    EXPECT_EQ(PirValue(12), "300");
    // One firmware version below the limit: the same bytes are there, but the model must not
    // interpret them.
    Open(kIdR29, 513);
    Obj(0).MemState = state;
    EXPECT_EQ(PirValue(11), "?");
    // The first layout without RL reads a time-table code.
    Open(kIdPlain);
    Obj(0).MemState = state;
    EXPECT_NE(PirValue(10), "255 ==> > 254 s");
    EXPECT_EQ(PirValue(10).rfind("255 ==> ", 0), 0u);
    // Five bytes end just before byte 5, so the row has no value to show.
    Obj(0).MemState = {0, 0, 0, 0, 0};
    EXPECT_EQ(PirValue(10), "?");
}

TEST_F(Luvo2ServiceTextsTest, PirCaptionNamesTheModelAndSensors) {
    Open(kIdR29);
    const std::string caption = Luvo2PirServiceCaption(*model);
    EXPECT_EQ(caption.rfind(device->Nazev(63, false, false, false) + "\r\n", 0), 0u);
    // The sensor names are expected in Czech although the English texts are loaded.
    EXPECT_NE(caption.find("\r\n S0 = senzor boční\r\n S1 = senzor boční u světlovodu\r\n S2 = senzor prostřední"),
              std::string::npos);
}

TEST_F(Luvo2ServiceTextsTest, OffTimeListIndexIsTheCode) {
    const std::vector<std::string> items = Luvo2PirOffTimeItems();
    // From code 2 on, the time is half the code in seconds: 2 is 1.0 s and 31 is 15.5 s. Codes 0
    // and 1 have meanings of their own, so the order of the list must not change.
    ASSERT_EQ(items.size(), 32u);
    EXPECT_EQ(items[0], "0 = Bez potlačení");
    EXPECT_EQ(items[1], "Podle FW (pro FW 1,20 je 3s)");
    EXPECT_EQ(items[2], "1,0 s");
    EXPECT_EQ(items[31], "15,5 s");

    // Built without Open, because base byte 39 has to be in the image before the model loads it.
    device = MakeLuvo2Device(kIdBM39, {19});
    device->MemBase.Mem[39] = 0x40;
    model = std::make_unique<TLuvo2SetupModel>();
    model->Load(*device, false, 0);
    // Cleared so that the check below can only be met by Luvo2SetPirOffTime itself.
    model->ChangeBM39 = false;
    Luvo2SetPirOffTime(*model, 31, true);
    EXPECT_TRUE(model->ChangeBM39);
    // The code fills the low five bits and the flag sets bit 7, while bit 6 from the device
    // survives: 0x40 | 0x80 | 0x1F = 0xDF.
    EXPECT_EQ(model->BM39Value(), 0x40 | 0x80 | 31);
}

TEST_F(Luvo2ServiceTextsTest, SimulatedPirErrorStaysInTheDialogUntilTheNextRead) {
    Open(kIdR29, 514, true);
    Obj(0).MemState = {0x00, 0x81, 1, 2, 3, 0};
    Obj(0).MemStateState = msRead;
    ASSERT_TRUE(Luvo2PirErrOffered(&Obj(0)));
    EXPECT_EQ(Luvo2PirErrDefault(Obj(0)), 0);
    Luvo2SimulatePirErr(Obj(0), 5);
    // Error 5 shifted to bits 4-6 is 0x50, and 0x81 | 0x50 = 0xD1; bits 7 and 0 come from the old
    // value.
    EXPECT_EQ(Obj(0).MemState, (Bytes{0x00, 0xD1, 1, 2, 3, 0})) << "only bits 4-6 of byte 1";
    EXPECT_EQ(Obj(0).MemStateState, msRead) << "nothing is sent or requested";
    EXPECT_EQ(Luvo2PirErrDefault(Obj(0)), 5);
    const TLuvo2PirStateView v = Luvo2PirStateView(*model, &Obj(0));
    // The error value is a mask with one bit per sensor: 5 is binary 101, sensors 0 and 2. The
    // view reports the lower one as ErrorSensor, and the hint takes more than one line.
    EXPECT_EQ(v.ErrorSensor, 0);
    EXPECT_NE(v.ErrorHint.find('\n'), std::string::npos) << "sensors 0 and 2 in error";
    // The next state read replaces the image and the error with it.
    Obj(0).MemState = {0x00, 0x81, 1, 2, 3, 0};
    EXPECT_EQ(Luvo2PirStateView(*model, &Obj(0)).ErrorSensor, -1);
    // A state of 4 bytes or fewer offers nothing to change.
    Obj(0).MemState = {0x00, 0x81, 1, 2};
    EXPECT_FALSE(Luvo2PirErrOffered(&Obj(0)));
    // Even a direct call leaves a short state alone, although byte 1 exists in it.
    Luvo2SimulatePirErr(Obj(0), 7);
    EXPECT_EQ(Obj(0).MemState, (Bytes{0x00, 0x81, 1, 2}));
    EXPECT_FALSE(Luvo2PirErrOffered(nullptr));
}

TEST_F(Luvo2ServiceTextsTest, ButtonCodeOfTheRegulatorCommand) {
    for (const std::string& item : Luvo2RegliButtonItems())
        EXPECT_EQ(Luvo2RegliButtonCode(item, true), std::stoi(item.substr(2, 2), nullptr, 16)) << item;
    EXPECT_EQ(Luvo2RegliButtonCode("", false), 0x18);
    // Text without valid hex digits after the prefix falls back to 48 and must not throw, as a
    // bare std::stoi would.
    EXPECT_EQ(Luvo2RegliButtonCode("0xZZ = ?", true), 48);
    EXPECT_EQ(Luvo2RegliButtonCode("0x", true), 48);
    EXPECT_EQ(Luvo2RegliCmdWordItems().size(), 10u);
}

TEST_F(Luvo2ServiceTextsTest, LightGridFromStateAndCorrection) {
    Open(kIdR29);
    // 0xB6 has bits 7, 5 and 4 set above the value 6: row 4 names the three flags and row 5 shows
    // the 6. The state is too short for a reading, hence the dash in row 7.
    Obj(1).MemState = {0xB6, 0, 0, 0, 0};
    for (size_t i = 0; i < model->LightCorr.LightSingle.size(); ++i)
        model->LightCorr.LightSingle[i] = static_cast<float>(i) + 0.5f;
    // Each correction set above has a different value, so a row that used the wrong index would
    // show a different text. LcorrNew decides whether row 3 is called LightCorr1 or LightCorr.
    TLuvo2LightServiceInput in;
    in.SensorChoice = "Use default sensor";
    in.LcorrNew = true;
    in.Lcorr = "1.25";
    const std::vector<TServiceRow> rows = Luvo2LightServiceRows(*model, &Obj(1), in);
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0].Value, "Use default sensor");
    EXPECT_EQ(rows[3].Name, "LightCorr1");
    EXPECT_EQ(rows[3].Value, "1.25");
    EXPECT_EQ(rows[4].Value, "NOSEN! S1,S0");
    EXPECT_EQ(rows[5].Value, "6 0x6");
    EXPECT_EQ(rows[7].Value, "-") << "no reading in a short state";
    EXPECT_EQ(rows[13].Value, LightCorrText(model->LightCorr, 7, true));
    EXPECT_EQ(rows[15].Value, LightCorrText(model->LightCorr, 14, true));
    EXPECT_EQ(rows[17].Value, LightCorrText(model->LightCorr, 15, true));
    in.LcorrNew = false;
    // Without a light object the grid keeps its rows, and the flag text is left empty.
    EXPECT_EQ(Luvo2LightServiceRows(*model, nullptr, in)[3].Name, "LightCorr");
    EXPECT_EQ(Luvo2LightServiceRows(*model, nullptr, in)[4].Value, "");
}

TEST_F(Luvo2ServiceTextsTest, ObjTabTexts) {
    Open(kIdR29);
    Obj(0).MemState = {0x12, 0xAB};
    // Nine bytes still give "?" in the regulator text, while the PIR text prints its two bytes as
    // plain hex.
    Obj(2).MemState = Bytes(9, 0);
    const TLuvo2ObjTexts t = Luvo2ObjTexts(*model);
    EXPECT_EQ(t.PirCfg.rfind("PirCfg:", 0), 0u);
    EXPECT_EQ(t.PirState, "Pir.State:\n12AB");
    EXPECT_EQ(t.RegliState, "Regli.State[]:\n?");
    ASSERT_FALSE(t.RegCfg.empty());
    EXPECT_EQ(t.RegCfg[0].rfind("RegCfg[0]: ", 0), 0u);
}

// The viewer of the configuration memory opens once the memory is read; a pending write is
// neither dropped nor shown as read.
TEST_F(Luvo2ServiceTextsTest, CfgMemViewerWaitsForARead) {
    Open(kIdR29, 300, false);
    device->MemConfig.State = msRead;
    model->RequestCfgMemView();
    EXPECT_EQ(device->MemConfig.State, msRead) << "offline nothing is requested";
    // CfgMemViewReady is polled and uses up the request: it returns true once, then false until
    // the next request.
    EXPECT_TRUE(model->CfgMemViewReady()) << "offline and read: at the next tick";
    EXPECT_FALSE(model->CfgMemViewReady()) << "once";

    // Offline with the memory not yet read, the request stays pending until the state becomes
    // msRead.
    device->MemConfig.State = msPresent;
    model->RequestCfgMemView();
    EXPECT_FALSE(model->CfgMemViewReady());
    device->MemConfig.State = msRead;
    EXPECT_TRUE(model->CfgMemViewReady());

    Open(kIdR29, 300, true);
    device->MemConfig.State = msRead;
    model->RequestCfgMemView();
    // Going back to msPresent asks for a new read, so the viewer does not open on an older image.
    EXPECT_EQ(device->MemConfig.State, msPresent) << "online the memory is read again";
    EXPECT_FALSE(model->CfgMemViewReady());
    device->MemConfig.State = msRead;
    EXPECT_TRUE(model->CfgMemViewReady());

    // A write pending: it stays; the read follows once the write is done.
    device->MemConfig.State = msChange;
    model->RequestCfgMemView();
    EXPECT_EQ(device->MemConfig.State, msChange);
    EXPECT_FALSE(model->CfgMemViewReady());
    device->MemConfig.State = msWriting;
    EXPECT_FALSE(model->CfgMemViewReady());
    EXPECT_EQ(device->MemConfig.State, msWriting);
    device->MemConfig.State = msRead;  // written
    // This poll also acts: seeing the write finished, it sets msPresent to start the delayed read
    // and returns false. Only the msRead after that opens the viewer.
    EXPECT_FALSE(model->CfgMemViewReady()) << "the written image is read back first";
    EXPECT_EQ(device->MemConfig.State, msPresent);
    device->MemConfig.State = msRead;
    EXPECT_TRUE(model->CfgMemViewReady());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
