// The keypad's label dialog: the mode it records is written only after a click on it.
#include "gui/devices/transmitters/tkbd_setup_form.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <vector>

#include "core/devices/transmitters/element_tkbd.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/transmitters/transmitter_dialogs.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/gui/support/dialog_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// Each test sets the channel's bytes, registers a handler with WhenTheDialogOpens and then calls
// Nastaveni, which opens the dialog. The handler has to be in place first, and it must press OK or
// Cancel for the call to return.
class TKBDSetupFormTest : public TransmitterFamilyTest {
protected:
    std::unique_ptr<TTOLKElementTKBD> e = Device<TTOLKElementTKBD>(0x750040, 1, ectTKBD);
    // Taken from e, so it must be declared after it: members are initialised in declaration order,
    // and before SetUp runs.
    TTOLKObject* channel = e->ObjectOfIndex(0);

    void SetUp() override {
        TransmitterFamilyTest::SetUp();
        // Nastaveni finds its dialog through this registry, so the registration precedes any test
        // body.
        RegisterTransmitterDialogs(Ctx().settingsDialogs);
        e->NastavNazev(-1, "Gate");
    }
};

TEST_F(TKBDSetupFormTest, ModeIsWrittenOnlyAfterAClick) {
    const struct {
        uint8_t before;
        int click;  // -1 none
        bool ok;
        uint8_t after;
    } cases[] = {
        {0xEA, -1, true, 0xEA},  // OK alone leaves the byte
        {0xEA, 1, true, 0x6A},   // the item already selected is written again
        {0x6A, 0, true, 0x69},
        {0xE9, 0, true, 0x69},
        {0x69, 1, true, 0x6A},
        {0x69, 1, false, 0x69},  // Cancel
    };
    // The expected byte follows from the clicked item alone: item 0 gives 0x69 and item 1 gives
    // 0x6A, both with the top bit clear. The remaining three bytes must come through unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int{c.before} << " click " << c.click);
        channel->MemConfig = {c.before, 0xD0, 0x00, 0x0C};
        channel->MemConfigState = msRead;
        WhenTheDialogOpens<TTKBDSetupForm>([&](TTKBDSetupForm& form) {
            // The top bit plays no part in the choice: 0xE9 and 0x69 both mask to 0x69 and select
            // the first item.
            const bool single = (c.before & 0x7F) == 0x69;
            EXPECT_EQ(form.ModeRadio0->isChecked(), single);
            EXPECT_EQ(form.ModeRadio1->isChecked(), !single);
            EXPECT_FALSE(form.ModeChanged) << "filling the choice is no click";
            // Clicking a radio button that is already checked still emits clicked, which is how
            // 0xEA with item 1 becomes 0x6A.
            if (c.click >= 0) form.ModeButtons->button(c.click)->click();
            (c.ok ? form.OKButton : form.CancelButton)->click();
        });
        EXPECT_EQ(e->Nastaveni(false, 0), c.ok ? mrOk : mrCancel);
        EXPECT_EQ(channel->MemConfig, (std::vector<uint8_t>{c.after, 0xD0, 0x00, 0x0C}));
        EXPECT_EQ(channel->MemConfigState, msRead) << "nothing is queued for the device";
        EXPECT_EQ(e->MemOBJName.State, msRead);
    }
}

TEST_F(TKBDSetupFormTest, ShowsTheKeypadWithItsRecordedMode) {
    // With no configuration at all the outcome differs from the cases above: OK without a mode
    // click still ends with 0x69, 0xD0 recorded.
    channel->MemConfig.clear();
    WhenTheDialogOpens<TTKBDSetupForm>([&](TTKBDSetupForm& form) {
        EXPECT_EQ(form.windowTitle(), "Settings - Code keypad (ID:750040)");
        EXPECT_EQ(form.ModeGroup->title(), "Keypad mode");
        EXPECT_EQ(form.ModeRadio0->text(), "Single keys");
        EXPECT_EQ(form.ModeRadio1->text(), "Code");
        EXPECT_TRUE(form.ModeRadio0->isChecked()) << "an unconfigured keypad sends single keys";
        EXPECT_EQ(form.LabelEdit0->text(), "Gate");
        // The picture is compared before typing, while the field still holds "Gate".
        CheckPicture(form, "tkbd_setup_form.png");
        QTest::keyClicks(form.LabelEdit0, " west");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(channel->MemConfig, (std::vector<uint8_t>{0x69, 0xD0}));
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Gate west");
    EXPECT_EQ(e->MemOBJName.State, msRead);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
