// Ctrl+A in a field of a setup dialog selects the whole text, and what is typed next replaces it,
// also when the dialog's state timer shows its values again in between (on a connected device it
// does so every 100 ms): the edits and the spin boxes of the design-frame shutter's dialog (its
// channel, manual control, button functions and device page) and of the shutter drive's dialog.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/actors/element_roll6.h"
#include "core/devices/actors/element_roll_design.h"
#include "core/model/element_class_type.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/roll_design_setup_form.h"
#include "gui/devices/actors/shutter_setup_form.h"
#include "tests/core/devices/actors/roll6_fixture.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr char kTyped[] = "7";

struct TFieldsTried {
    int Edits = 0;
    int Spins = 0;
    std::vector<std::string> NotReplaced;  // "name: text" of each field that did not hold kTyped
};

bool Editable(const QWidget& w, const QWidget& dialog) { return w.isVisibleTo(&dialog) && w.isEnabled(); }

// Ctrl+A, the dialog's refresh, then kTyped in every field of the dialog a user can type into.
TFieldsTried SelectAllAndType(QWidget& dialog, const std::function<void()>& refresh) {
    TFieldsTried tried;
    const auto attempt = [&](QWidget& field, const std::function<QString()>& text) {
        field.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        refresh();
        QTest::keyClicks(&field, QString::fromLatin1(kTyped));
        if (text() != QString::fromLatin1(kTyped))
            tried.NotReplaced.push_back(field.objectName().toStdString() + ": " + text().toStdString());
        // What was typed is taken before the next field.
        refresh();
    };
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        // A spin box's own edit is tried through the box; a list's edit is no typed field.
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
            continue;
        if (!Editable(*edit, dialog) || edit->isReadOnly()) continue;
        ++tried.Edits;
        attempt(*edit, [edit] { return edit->text(); });
    }
    for (QAbstractSpinBox* spin : dialog.findChildren<QAbstractSpinBox*>()) {
        if (!Editable(*spin, dialog) || spin->isReadOnly()) continue;
        ++tried.Spins;
        attempt(*spin, [spin] { return spin->text(); });
    }
    return tried;
}

class SelectAllTyping : public Roll6Test {
protected:
    // The device page's repeater group typed by hand: its spin box takes typing.
    static void TypeRepeaterGroup(TActorDevicePageBox& page) {
        if (!page.RetrActiveBox->isChecked() && page.RetrActiveBox->isEnabled()) page.RetrActiveBox->click();
        if (page.RetrAutoBox->isChecked() && page.RetrAutoBox->isEnabled()) page.RetrAutoBox->click();
    }
};

TEST_F(SelectAllTyping, DesignFrameShutterOnline) {
    ActorDeviceSpec spec;
    spec.id = 0x340012;
    spec.classType = ectRollDesign;
    spec.channels = {{0x02, 0xA0, 0x00, 2, 20, 60, 6, 5, 15, 0x20}};
    spec.states = {{0x00, 100, 50}};
    spec.config.assign(40, 0);
    auto e = MakeActorDevice<TTOLKElementRollDesign>(spec);
    TRollDesignSetupForm form(nullptr, *e, true);
    form.show();
    // The test drives the state timer: a tick after the typing pause has passed.
    form.ObjReadTimer->stop();
    TypeRepeaterGroup(*form.DevicePage);
    const TFieldsTried tried = SelectAllAndType(form, [&form] {
        TestCtx().clock->Advance(TRollDesignSetupModel::kProcessMs);
        form.ObjReadTimerTimer();
    });
    EXPECT_EQ(tried.NotReplaced, std::vector<std::string>{});
    // The channel's six values and name, the manual control's three and the device's name (the
    // inactive button function's fields are disabled); the repeater group.
    EXPECT_GE(tried.Edits, 11);
    EXPECT_GE(tried.Spins, 1);
}

TEST_F(SelectAllTyping, ShutterDriveOnline) {
    auto e = Roll({kNewChannel, kNewChannel});
    TRollSetupForm form(nullptr, *e, true, 0);
    form.show();
    form.ObjReadTimer->stop();
    form.ProcessTimer->stop();
    TypeRepeaterGroup(*form.DevicePage);
    const TFieldsTried tried = SelectAllAndType(form, [&form] {
        form.ProcessTimerTimer();
        form.ObjReadTimerTimer();
    });
    EXPECT_EQ(tried.NotReplaced, std::vector<std::string>{});
    EXPECT_GE(tried.Edits, 8);
    EXPECT_GE(tried.Spins, 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
