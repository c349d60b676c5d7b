// Every link editor that reads a typed value, one field of it at a time: a value typed as the user
// types it, then OK. A value the field holds is written as typed; one beyond what it holds is kept
// at the nearest, which the field shows and OK says once, naming the field, before the next OK
// writes it; a text that is no value keeps the dialog on its field, said and selected, and nothing
// is written. Never a close without a word.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/devices/actors/element_relay8.h"
#include "core/devices/actors/element_roll6.h"
#include "core/devices/actors/element_rpulse.h"
#include "core/devices/actors/element_valve.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"
#include "core/setup/typed_value.h"
#include "gui/common/field_caption.h"
#include "gui/devices/actors/dimm1_sens_form.h"
#include "gui/devices/actors/relay_sens_form.h"
#include "gui/devices/actors/rpulse_sens_form.h"
#include "gui/devices/actors/shutter_sens_form.h"
#include "gui/devices/actors/valve_sens_form.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/devices/link_editor_fixture.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A link editor open on a link of its device.
struct TOpened {
    std::unique_ptr<TTOLKElement> device;
    TTOLKTxRec* record = nullptr;
    std::unique_ptr<TLinkEditorForm> form;
};
using TOpen = std::function<TOpened(TTOLKObject* button)>;

std::vector<std::vector<uint8_t>> Channels(size_t count, const std::vector<uint8_t>& config) {
    return std::vector<std::vector<uint8_t>>(count, config);
}

template <class Element>
std::unique_ptr<TTOLKElement> Device(int32_t id, int32_t classType, std::vector<std::vector<uint8_t>> channels) {
    ActorDeviceSpec spec;
    spec.id = id;
    spec.classType = classType;
    spec.channels = std::move(channels);
    return MakeActorDevice<Element>(spec);
}

// The editor of `Form` on a new link of the device's first channel, its bytes from 7 on as given.
template <class Form>
TOpened Open(std::unique_ptr<TTOLKElement> device, TTOLKObject* button, const std::vector<uint8_t>& bytes7on) {
    TOpened opened;
    opened.device = std::move(device);
    opened.record = opened.device->NewSens(opened.device->ObjectOfIndex(0), button);
    if (!opened.record) return opened;
    std::copy(bytes7on.begin(), bytes7on.end(), opened.record->Data() + 7);
    opened.form = std::make_unique<Form>(*opened.device, *opened.record, button);
    return opened;
}

TOpened Relay(TTOLKObject* button) {
    // TIMER on output 1, timer 60 s, delay 5 s.
    return Open<TRelaySensForm>(Device<TTOLKElementRelay8>(0x220000, ectRelay8, Channels(4, {0x01, 0x80})), button,
                                {0x01, 0x26, 0x00, 0x02, 0x58, 0x00, 0x32});
}

TOpened Dimmer(TTOLKObject* button) {
    // TIMER at 60 %, timer 180 s.
    return Open<TDimmSensForm>(Device<TTOLKElementDimm1>(0x380021, ectDimm1, {{0x04, 0x80, 0x00, 0x34, 0x00, 0x01, 0x2C}}),
                               button, {0x01, 0x48, 120, 0x00, 0x00, 0x00, 0x07, 0x08, 0x00});
}

TOpened Valve(TTOLKObject* button) {
    // A timed level with a delay of 5 s.
    return Open<TValveSensForm>(Device<TTOLKElementValve>(0x480021, ectValve, {{0x02, 0x80, 0x00, 0x00, 20, 180}}),
                                button, {0x01, 0x58, 150, 0, 0x00, 0x17, 0x70, 0x00, 0x32});
}

TOpened Pulse(TTOLKObject* button) {
    ActorDeviceSpec spec;
    spec.id = 0x2C0000;
    spec.classType = ectRPulse;
    spec.channels = {{0x01, 0x80, 10, 5}, {0x01, 0x80, 20, 5}};
    spec.config = {0x00, 0x00, 0x64};  // pulses of at most 10 s
    spec.fwVer = 0x0400;
    // A new link pulses with the channel's own times; the test types its own.
    TOpened opened = Open<TRPulseSensForm>(MakeActorDevice<TTOLKElementRPulse>(spec), button, {});
    opened.form->show();
    for (QCheckBox* preset : opened.form->findChildren<QCheckBox*>())
        if (preset->objectName().endsWith("PresetBox") && preset->isChecked()) preset->click();
    return opened;
}

TOpened Shutter(TTOLKObject* button) {
    return Open<TRollSensForm>(
        Device<TTOLKElementRoll6>(0x3C0000, ectRoll6, Channels(2, {0x02, 0xA0, 0x00, 0x02, 0x00, 0xB4, 0x06, 0x05, 0x10, 0x20})),
        button, {});
}

std::string TimeText(double seconds, int decimals = 1) { return SecondsToTimeText(seconds, decimals, false); }

struct Row {
    const char* editor;
    TOpen open;
    const char* field;  // the edit's object name
    const char* typed;
    TTypedTake take;
    std::string shown;  // what the field shows after OK
    int first;          // the record's bytes from here on, as OK writes them (a value taken)
    std::vector<uint8_t> stored;
};

class LinkEditorsTypedTest : public LinkEditorFixture {};

TEST_F(LinkEditorsTypedTest, ATypedValueIsWrittenOrKeptAndSaidOrRefusedAndSaid) {
    constexpr TTypedTake T = TTypedTake::Taken, K = TTypedTake::Kept, U = TTypedTake::Unreadable;
    const std::vector<Row> rows = {
        {"relay", Relay, "TimeEdit", "99999999", K, TimeText(0xFFFFFE * 0.1), 9, {0xFF, 0xFF, 0xFE}},
        {"relay", Relay, "DelayEdit", "-5", K, TimeText(0), 12, {0x00, 0x00}},
        {"relay", Relay, "TimeEdit", "abc", U, "abc", 0, {}},
        {"relay", Relay, "DelayEdit", "1:30", T, TimeText(90), 12, {0x03, 0x84}},
        {"dimmer", Dimmer, "TimeEdit", "0", K, TimeText(0.1), 12, {0x00, 0x00, 0x01}},
        {"dimmer", Dimmer, "TimeEdit", "200:00:00", K, TimeText(0x3FFFFF * 0.1), 12, {0x3F, 0xFF, 0xFF}},
        {"dimmer", Dimmer, "TimeEdit", "2 min", U, "2 min", 0, {}},
        {"valve", Valve, "DelayEdit", "-5", K, TimeText(0), 14, {0x00, 0x00}},
        {"valve", Valve, "TimeEdit", "soon", U, "soon", 0, {}},
        {"valve", Valve, "TimeEdit", "0:20", T, TimeText(20), 11, {0x00, 0x00, 0xC8}},
        {"pulse relay", Pulse, "TimeEdit", "15", K, "10.0", 9, {0x00, 0x00, 0x64}},
        {"pulse relay", Pulse, "DelayEdit", "-1", K, "0", 12, {0x00, 0x00}},
        {"pulse relay", Pulse, "DelayEdit", "x", U, "x", 0, {}},
        {"shutter", Shutter, "ParamEdit0", "4000", K, TimeText(65535 * 0.05, 2), 12, {0xFF, 0xFF}},
        {"shutter", Shutter, "ParamEdit2", "5 x", U, "5 x", 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.editor) + " " + row.field + " \"" + row.typed + "\"");
        TestCtx().messages->shown.clear();
        TOpened opened = row.open(button);
        ASSERT_TRUE(opened.form);
        TLinkEditorForm& form = *opened.form;
        form.show();
        form.ActionIconsTimer->stop();
        QApplication::setActiveWindow(&form);
        auto* field = form.findChild<QLineEdit*>(row.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled() && field->isVisible());
        const std::string caption = FieldCaption(*field).toStdString();
        ASSERT_FALSE(caption.empty()) << "a field said in a message has a name";
        ASSERT_TRUE(form.OKButton->isEnabled());
        const std::vector<uint8_t> before(opened.record->Data(), opened.record->Data() + 16);
        const int state = opened.record->State;

        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, row.typed);
        form.OKButton->click();
        const std::vector<uint8_t> stored(opened.record->Data() + row.first,
                                          opened.record->Data() + row.first + static_cast<int>(row.stored.size()));
        if (row.take == T) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(Said(), 0u) << LastSaid();
            EXPECT_EQ(field->text().toStdString(), row.shown);
            EXPECT_EQ(stored, row.stored);
            continue;
        }
        // Not taken as typed: the dialog stays, says it once naming the field, writes nothing.
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(Said(), 1u);
        EXPECT_NE(LastSaid().find(caption), std::string::npos) << LastSaid();
        EXPECT_NE(LastSaid().find(std::string("\"") + row.typed + "\""), std::string::npos) << LastSaid();
        EXPECT_EQ(field->text().toStdString(), row.shown);
        EXPECT_EQ(std::vector<uint8_t>(opened.record->Data(), opened.record->Data() + 16), before);
        EXPECT_EQ(opened.record->State, state);
        if (row.take == K) {
            EXPECT_NE(LastSaid().find(row.shown), std::string::npos) << "the message says the value kept";
            ASSERT_TRUE(form.OKButton->isEnabled());
            form.OKButton->click();
            EXPECT_EQ(form.result(), QDialog::Accepted) << "the kept value was said: OK takes it";
            EXPECT_EQ(Said(), 1u) << "said once";
            EXPECT_EQ(std::vector<uint8_t>(opened.record->Data() + row.first,
                                           opened.record->Data() + row.first + static_cast<int>(row.stored.size())),
                      row.stored);
            continue;
        }
        EXPECT_EQ(form.focusWidget(), field) << "the dialog stays on the field";
        EXPECT_EQ(field->selectedText().toStdString(), row.typed);
        if (form.OKButton->isEnabled()) {
            form.OKButton->click();
            EXPECT_TRUE(form.isVisible()) << "refused until the text is mended";
            EXPECT_EQ(Said(), 2u);
        }
        form.reject();
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
