// The relay setup dialog offscreen: manual switching of a two-channel relay, the power label,
// the watchdog and power-on options, a short base image, and that the relay's Nastaveni opens it
// through the registry.
#include "gui/devices/actors/relay_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "core/devices/object_state_follow.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/devices/actors/actor_device_page.h"
#include "tests/core/devices/actors/relay8_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/label_edit_checks.h"

namespace VORNA_UNITY_ID {

namespace {

// The tests set the bytes of a relay's objects and base image, open the dialog and check two
// separate paths. Manual switching acts at once, by queueing a command on the object, while names
// and options reach the device only with OK. Timer ticks and answers from the device are played by
// hand.
class RelaySetupFormTest : public Relay8Test {
protected:
    // Each entry holds the configuration bytes of one channel, and the number of entries sets the
    // number of channels. The second byte carries the options tested below: power-on in bit 5 and
    // the watchdog in the lowest bits.
    std::unique_ptr<TTOLKElementRelay8> Device(std::vector<std::vector<uint8_t>> channels) {
        ActorDeviceSpec spec;
        spec.id = 0x210034;
        spec.classType = ectRelay8;
        spec.channels = std::move(channels);
        return MakeActorDevice<TTOLKElementRelay8>(spec);
    }
    // Shown with its timer stopped: the test drives every tick by hand.
    static void Show(TRelaySetupForm& form) {
        form.show();
        form.ObjReadTimer->stop();
    }
};

// Follows one channel through click, queued command and state read back. The timer must run while
// an answer is awaited and stop once none is.
TEST_F(RelaySetupFormTest, SwitchingAChannelQueuesItsCommandAndOpeningQueuesNothing) {
    auto e = Device({{1, 0x80}, {1, 0x80}});
    TRelaySetupForm form(nullptr, *e, true, 0);
    form.show();
    EXPECT_TRUE(form.ObjReadTimer->isActive());
    form.ObjReadTimer->stop();
    TTOLKObject* second = e->ObjectOfIndex(1);
    EXPECT_TRUE(second->MemCMD.empty());
    EXPECT_TRUE(e->ObjectOfIndex(0)->MemCMD.empty());
    EXPECT_TRUE(form.CurReleBox[1]->isVisible());
    EXPECT_FALSE(form.CurReleBox[2]->isVisible());
    EXPECT_TRUE(form.ReadStateButton->isVisible());

    form.CurReleBox[1]->click();
    EXPECT_EQ(second->MemCMD, std::vector<uint8_t>{0x1F});
    EXPECT_EQ(second->MemStateState, kObjStateCmdPending);
    EXPECT_TRUE(form.ObjReadTimer->isActive());
    form.ObjReadTimer->stop();
    form.CurReleBox[1]->click();
    // The second click replaces the command still waiting instead of adding to it: the queue holds
    // 0x0F for off, without the earlier 0x1F for on.
    EXPECT_EQ(second->MemCMD, std::vector<uint8_t>{0x0F});

    // The state read back sets the box without sending anything.
    second->MemCMD.clear();
    second->MemState = {0x01};
    second->MemStateTime = 46000.5;
    second->MemStateState = kObjStateRead;
    // The other object is marked as read too; the timer stops only when no object is still waited
    // for.
    e->ObjectOfIndex(0)->MemStateState = kObjStateRead;
    form.ObjReadTimerTimer();
    EXPECT_TRUE(form.CurReleBox[1]->isChecked());
    EXPECT_TRUE(second->MemCMD.empty());
    EXPECT_FALSE(form.ObjReadTimer->isActive()) << "every object read";

    form.CancelButton->click();
    // Switching by hand is not a setting: after Cancel neither the object's configuration nor the
    // base image is marked as changed.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msRead);
    EXPECT_EQ(e->MemBase.State, msRead);
}

TEST_F(RelaySetupFormTest, PowerLabelShowsObjectZerosPowerOnlyFromASixByteState) {
    // The power is in bytes 4-5 of the state, high byte first, in tenths of a watt: 0x04D2 is
    // 1234, shown as 123,4 W. With five bytes the low byte is missing, so the label stays hidden.
    for (const auto& [state, text] : {std::pair{std::vector<uint8_t>{1, 0, 0, 0, 0x04, 0xD2}, QString("123,4 W")},
                                      std::pair{std::vector<uint8_t>{1, 0, 0, 0, 0x04}, QString()}}) {
        auto e = Device({{1, 0x80}, {1, 0x80}});
        TRelaySetupForm form(nullptr, *e, true, 0);
        Show(form);
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
            o->MemState = state;
            o->MemStateTime = 46000.5;
            o->MemStateState = kObjStateRead;
        }
        form.ObjReadTimerTimer();
        EXPECT_EQ(form.PowerLabel->isVisible(), !text.isEmpty());
        if (!text.isEmpty()) {
            EXPECT_EQ(form.PowerLabel->text(), text);
        }
        // The box follows the first state byte, so it is set even when the state is too short for
        // the power.
        EXPECT_TRUE(form.CurReleBox[0]->isChecked());
    }
}

TEST_F(RelaySetupFormTest, OfflineTheStatesAreDisabledAndNothingIsAskedFor) {
    auto e = Device({{1, 0x80}, {1, 0x80}});
    TRelaySetupForm form(nullptr, *e, false, 100);
    Show(form);
    EXPECT_FALSE(form.CurReleBox[0]->isEnabled());
    EXPECT_FALSE(form.ReadStateButton->isVisible());
    // Zero means that no read was requested, as opening offline must not queue anything for the
    // device.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemStateState, 0);
}

TEST_F(RelaySetupFormTest, WatchdogOffEverywhereShowsNoGroupAndOkClearsTheBits) {
    // Watchdog value 1 in the lowest bits of 0x81 counts as off, like the 0 of the second channel,
    // so there is nothing for the group to show.
    auto e = Device({{1, 0x81}, {1, 0x20}});
    TRelaySetupForm form(nullptr, *e, false, 0);
    Show(form);
    EXPECT_FALSE(form.ObjWDTGroup->isVisible());
    EXPECT_FALSE(form.PwrOnBox[1]->isEnabled()) << "bit 7 clear";
    // The box still shows the stored bit 5 although it cannot be changed.
    EXPECT_TRUE(form.PwrOnBox[1]->isChecked());
    EXPECT_TRUE(form.PwrOnBox[0]->isEnabled());
    form.PwrOnBox[0]->click();
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // From 0x81, ticking power-on sets bit 5 and OK clears the watchdog value, which leaves 0xA0;
    // bit 7 is kept.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig[1], 0xA0);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig[1], 0x20) << "keeps bit 5";
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfigState, msChange);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfigState, msChange);
    EXPECT_TRUE(e->ZmenaZobrazeni);
}

// The channels share one watchdog time: OK writes the combo's value to each ticked channel,
// including one that had another value before.
TEST_F(RelaySetupFormTest, EveryTickedChannelGetsTheOneComboValue) {
    auto e = Device({{1, 0x83}, {1, 0x80}, {1, 0x80}});
    TRelaySetupForm form(nullptr, *e, false, 0);
    Show(form);
    ASSERT_TRUE(form.ObjWDTGroup->isVisible());
    EXPECT_TRUE(form.ObjWDTCombo->isVisible());
    // The value comes from the lowest bits of 0x83, the first channel, and value 3 is the one
    // titled 12 minutes.
    EXPECT_EQ(form.ObjWDTCombo->currentData().toInt(), 3);
    EXPECT_TRUE(form.ObjWDTGroup->title().contains("(12 minutes)"));
    QApplication::processEvents();
    CheckPicture(form, "relay_setup_form.png");
    form.ObjWDTBox[1]->click();
    form.ObjWDTCombo->setCurrentIndex(0);
    // The signal has to be emitted by hand, because setCurrentIndex() alone does not count as a
    // choice by the user.
    emit form.ObjWDTCombo->activated(0);
    form.OKButton->click();
    // Item 0 stands for value 2, so 0x83 and 0x80 both become 0x82, while the channel left
    // unticked keeps 0x80.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig[1], 0x82);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig[1], 0x82);
    EXPECT_EQ(e->ObjectOfIndex(2)->MemConfig[1], 0x80);

    auto f = Device({{1, 0x83}, {1, 0x80}});
    TRelaySetupForm other(nullptr, *f, false, 0);
    Show(other);
    // Clears the one ticked box: the combo goes, but the group stays so that a channel can be
    // ticked again.
    other.ObjWDTBox[0]->click();
    EXPECT_TRUE(other.ObjWDTGroup->isVisible());
    EXPECT_FALSE(other.ObjWDTCombo->isVisible()) << "no watchdog box ticked";
}

TEST_F(RelaySetupFormTest, DevicePageLoadsAndWritesTheBaseBytes) {
    auto e = Device({{1, 0x80}});
    e->MemBase.Mem[27] = 0x45;
    e->MemBase.Mem[29] = 0x42;
    e->MemBase.Mem[30] = 0x10;
    e->MemBase.Mem[31] = 0x4A;
    TRelaySetupForm form(nullptr, *e, false, 0);
    Show(form);
    TActorDevicePageBox& page = *form.DevicePage;
    EXPECT_TRUE(page.ManProgBox->isChecked());
    // Bytes 30 and 31 form the word 0x104A. The group is what lies above its low five bits: 0x104A
    // >> 5 is 130.
    EXPECT_EQ(page.RetrGroupEdit->value(), 130);
    EXPECT_TRUE(page.RetrRadio[1]->isChecked());
    EXPECT_FALSE(page.RetrAutoBox->isChecked());
    EXPECT_TRUE(form.windowTitle().endsWith("(ID:210034)"));
    EXPECT_EQ(form.CurReleBox[0]->text(), "Relay on") << "one-channel device";

    page.RetrAutoBox->click();
    EXPECT_FALSE(page.RetrGroupEdit->isEnabled());
    // The automatic number is derived from the device's id, 0x210034: 0x34 shifted by three with
    // the lowest bit set is 417.
    EXPECT_EQ(page.RetrGroupEdit->value(), (0x34 << 3) | 1);
    page.RetrAutoBox->click();
    // Switching automatic off brings back the number it replaced, so trying the box loses nothing.
    EXPECT_EQ(page.RetrGroupEdit->value(), 130);
    page.RetrRadio[2]->click();
    page.RetrGroupEdit->setValue(5);
    page.SearchCombo->setCurrentIndex(2);
    emit page.SearchCombo->activated(2);
    page.ManControlBox->click();
    form.OKButton->click();
    // 0x45 becomes 0xC6: list item 2 is mode 3 in bits 7-6, the manual control click turns bits
    // 1-0 from 01 to 10, and bit 2 for programming stays set.
    EXPECT_EQ(e->MemBase.Mem[27], 0xC6);
    EXPECT_EQ(e->MemBase.Mem[30], 0x00);
    // Group 5 shifted by five is 0xA0; the third radio button gives 0x14 in the low five bits,
    // where the second had 0x0A. Together they are 0x00B4.
    EXPECT_EQ(e->MemBase.Mem[31], 0xB4);
    EXPECT_EQ(e->MemBase.State, msChange);
}

// A search mode without an item of its own (bits 7-6 of the mode byte clear) is shown as its number
// and written back unchanged; choosing an item replaces it.
TEST_F(RelaySetupFormTest, SearchModeWithoutAnItemIsSaidInWords) {
    auto e = Device({{1, 0x80}});
    e->MemBase.Mem[27] = 0x05;
    TRelaySetupForm form(nullptr, *e, false, 0);
    Show(form);
    TActorDevicePageBox& page = *form.DevicePage;
    // An index of -1 means no item is selected, and the combo then shows its placeholder text.
    EXPECT_EQ(page.SearchCombo->currentIndex(), -1);
    EXPECT_EQ(page.SearchCombo->placeholderText(), QString::fromStdString(LngText(nullptr, "Config/SearchModeNotSet")));
    // Changes another part of the same byte, so OK has to rewrite it and the mode bits must
    // survive that.
    page.ManControlBox->click();
    form.OKButton->click();
    EXPECT_EQ(e->MemBase.Mem[27] & 0xC0, 0x00) << "the mode the device keeps";

    auto chosen = Device({{1, 0x80}});
    chosen->MemBase.Mem[27] = 0x05;
    TRelaySetupForm again(nullptr, *chosen, false, 0);
    Show(again);
    TActorDevicePageBox& box = *again.DevicePage;
    box.SearchCombo->setCurrentIndex(1);
    emit box.SearchCombo->activated(1);
    again.OKButton->click();
    EXPECT_EQ(chosen->MemBase.Mem[27] & 0xC0, 0x80) << "item 1 is mode 2";
}

// The device and channel names hold what their slots keep, whatever their characters: a label
// in the system's code page takes a byte a character, however long its UTF-8 form is.
TEST_F(RelaySetupFormTest, NamesHoldWhatTheirSlotsKeep) {
    // This letter takes two bytes in UTF-8 but one in the Czech code page. Of 32 typed, 31 are
    // kept; a limit counted in UTF-8 bytes would stop at about half of that.
    const QString cz(QChar(0x010D));
    const struct {
        const char* what;
        QString typed, held;
    } cases[] = {
        {"plain", TooLongLabel(), SlotLabel()},
        {"Czech", cz.repeated(32), cz.repeated(31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Device({{1, 0x80}, {1, 0x80}});
        TRelaySetupForm form(nullptr, *e, false, 0);
        Show(form);
        // Typed into both the device name and the name of the second channel, which share the
        // limit; Nazev reads them back below with -1 and 1.
        for (QLineEdit* edit : {form.DevicePage->LabelEdit0, form.LabelEdit[1]}) EXPECT_EQ(TypeLabel(edit, c.typed), c.held);
        form.OKButton->click();
        EXPECT_EQ(QString::fromStdString(e->Nazev(-1, false, false, false)), c.held);
        EXPECT_EQ(QString::fromStdString(e->Nazev(1, false, false, false)), c.held);
    }
}

TEST_F(RelaySetupFormTest, ManualControlHiddenForItsFamilies) {
    // Built without Device(), which always uses an id beginning with 0x21; the dialog decides from
    // the id whether manual control is offered.
    ActorDeviceSpec spec;
    spec.id = 0x230000;
    spec.classType = ectRelay8;
    auto e = MakeActorDevice<TTOLKElementRelay8>(spec);
    TRelaySetupForm form(nullptr, *e, false, 0);
    Show(form);
    EXPECT_FALSE(form.DevicePage->ManControlBox->isVisible());
    EXPECT_TRUE(form.DevicePage->ManProgBox->isVisible());
}

TEST_F(RelaySetupFormTest, ShortBaseImageOpensWithTheDeviceOptionsDisabledAndStaysAsRead) {
    auto e = Device({{1, 0x80}, {1, 0x80}});
    // With 24 bytes the option bytes 27 to 31 do not exist, so the controls that edit them have
    // nothing to load or write.
    e->MemBase.Mem.resize(24);
    const std::vector<uint8_t> before = e->MemBase.Mem;
    TRelaySetupForm form(nullptr, *e, false, 0);
    Show(form);
    // The casts give the list a single element type; the different widget pointers could not be
    // deduced to one otherwise.
    TActorDevicePageBox& page = *form.DevicePage;
    for (QWidget* w : {static_cast<QWidget*>(page.ManProgBox), static_cast<QWidget*>(page.SearchCombo),
                       static_cast<QWidget*>(page.RetrActiveBox), static_cast<QWidget*>(page.RetrAutoBox),
                       static_cast<QWidget*>(page.RetrGroupEdit), static_cast<QWidget*>(page.RetrRadio[0])})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // A signal can be emitted on a disabled combo as well, so its handler must also leave the
    // short image alone.
    emit page.SearchCombo->activated(1);
    form.OKButton->click();
    EXPECT_EQ(e->MemBase.Mem, before);
    EXPECT_EQ(e->MemBase.State, msRead);
}

TEST_F(RelaySetupFormTest, TheRelaysSettingsOpenThisDialog) {
    RegisterRelaySetupForm(Ctx().settingsDialogs);
    auto e = Device({{1, 0x80}, {1, 0x80}});
    // The steps are set up before Nastaveni is called, since that call returns only once the
    // dialog has closed.
    WhenTheDialogOpens<TRelaySetupForm>([](TRelaySetupForm& form) {
        form.ObjReadTimer->stop();
        form.LabelEdit[1]->setText("Hall");
        form.OKButton->click();
    });
    EXPECT_EQ(e->Nastaveni(false, 0), mrOk);
    EXPECT_EQ(e->Nazev(1, false, false, false), "Hall");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
