/*
 * Checks how EditRegliCurve carries a light curve from a config record list into the editor and
 * back. A callback takes the place of the running dialog: it receives the form, may change its
 * curve and returns the dialog's result. The fixture's Edit notes the mode, limits and index the
 * form was given and, for Accepted, enters a two-point curve. The function returns 1 when the list
 * was changed and 0 when nothing opened, the user cancelled or the curve stayed as it was.
 */
#include "gui/devices/lightreg/edit_regli_curve.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <vector>

#include "core/devices/lightreg/element_luvo2.h"
#include "core/model/language.h"
#include "gui/setup/luvo_curve_edit_form.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;

class EditRegliCurveTest : public testing::Test {
protected:
    void SetUp() override {
        LoadLngFile(kLngCodeEnglish);
        device.ID = 0x9E3456;
        device.FWVer = 275;
        device.MemConfig.Mem.assign(200, 0);
        TTOLKCfgRecord* curve = TTOLKCfgRecord::AddRec(list, 1, 100);
        curve->SetRecType(1, false, 2, 0);
    }

    // Runs the editor, noting what the dialog was given, and closes it with
    // result.
    int32_t Edit(int32_t param, int result) {
        // Reset on each run, so that a true left by an earlier one can't hide that no dialog
        // opened.
        opened = false;
        return EditRegliCurve(nullptr, &device, list, param, [&](TLuvoCurveEditForm& form) {
            opened = true;
            mode = form.Curve().EditMode;
            minLevel = form.Curve().YMinLevel;
            maxLevel = form.Curve().YMaxLevel;
            curveIndex = form.Curve().CrvIndex;
            if (result == QDialog::Accepted) {
                TCurveEditModel& curve = form.Curve();
                curve.ValuesCount = 2;
                curve.XValues[0] = 0x8000;
                curve.XValues[1] = 0x9000;
                curve.Y1Values = {10, 20};
                curve.Y2Values = {5, 6};
            }
            return result;
        });
    }

    TTOLKElementLuvo2 device;
    Head list;
    bool opened = false;
    TCurveEditMode mode = 0;
    uint16_t minLevel = 0;
    uint16_t maxLevel = 0;
    int32_t curveIndex = -1;
};

TEST_F(EditRegliCurveTest, CurveNumbersAboveSevenOpenNothing) {
    EXPECT_EQ(Edit(8, QDialog::Accepted), 0);
    EXPECT_FALSE(opened);
    EXPECT_EQ(list->GetDataLen(), 0);
}

TEST_F(EditRegliCurveTest, DoubledLightRangeFromFirmware275OnCapableDevices) {
    // Firmware 275 adds bit 0x400 to the mode, 0x288 becoming 0x688; 274 is the last version
    // without it.
    Edit(1, QDialog::Rejected);
    EXPECT_EQ(mode, 0x688);
    EXPECT_EQ(curveIndex, 1);
    device.FWVer = 274;
    Edit(1, QDialog::Rejected);
    EXPECT_EQ(mode, 0x288);
    // Without R2 or LIGHT2 the range is never doubled.
    device.ID = 0x123456;
    // Well above 275, so only the changed ID can keep the range single.
    device.FWVer = 300;
    Edit(1, QDialog::Rejected);
    EXPECT_EQ(mode, 0x288);
}

TEST_F(EditRegliCurveTest, OutputLimitsFromTheParameter) {
    // Bits 16 to 23 hold the upper limit and bits 8 to 15 the lower one, with the curve number
    // below them. When the upper limit is 0, as in the second call, 200 is used.
    Edit((150 << 16) | (20 << 8), QDialog::Rejected);
    EXPECT_EQ(minLevel, 20);
    EXPECT_EQ(maxLevel, 150);
    Edit(20 << 8, QDialog::Rejected);
    EXPECT_EQ(maxLevel, 200);
}

TEST_F(EditRegliCurveTest, OnlyOkWritesTheCurveBack) {
    EXPECT_EQ(Edit(0, QDialog::Rejected), 0);
    EXPECT_EQ(list->GetDataLen(), 0);
    EXPECT_EQ(Edit(0, QDialog::Accepted), 1);
    EXPECT_GT(list->GetDataLen(), 0);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

TEST_F(EditRegliCurveTest, OkOnAStoredCurveLeftAsItWasChangesNothing) {
    ASSERT_EQ(Edit(0, QDialog::Accepted), 1);
    TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(list, 1, 1);
    ASSERT_NE(rec, nullptr);
    // Cleared after the first store, so that a needless write by the second run would show.
    rec->Change = false;
    const auto before = list->StoredBytes();
    EXPECT_EQ(EditRegliCurve(nullptr, &device, list, 0, [](TLuvoCurveEditForm&) { return int(QDialog::Accepted); }),
              0);
    EXPECT_EQ(list->StoredBytes(), before);
    EXPECT_FALSE(rec->Change) << "nothing to write to the device";
}

TEST_F(EditRegliCurveTest, AMissingCurveRecordIsAddedOnOk) {
    // Curve 7 lives in record 4; the records before it are added disabled.
    Head empty;
    // The curve is accepted untouched, yet the result is 1, because its record had to be created.
    EXPECT_EQ(EditRegliCurve(nullptr, &device, empty, 7, [](TLuvoCurveEditForm&) { return int(QDialog::Accepted); }),
              1);
    ASSERT_NE(TTOLKCfgRecord::GetRecOfIndex(empty, 1, 4), nullptr);
    EXPECT_TRUE(TTOLKCfgRecord::GetRecOfIndex(empty, 1, 3)->IsDisabled());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
