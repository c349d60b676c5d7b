// The repeater group of the device page that every actor setup dialog carries, in each dialog the
// program registers that holds the page: a group typed beyond what the box holds is kept as the
// nearest, OK says it once naming the field and stays open, the next OK writes it, and the dialog
// opened again shows it.
#include "gui/devices/actors/actor_device_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/model/element.h"
#include "core/model/program_context.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Works the setup dialog the element opens, with its device page, then closes it unless the work
// did; false when the dialog holds no device page.
bool WithDevicePage(TTOLKElement& e, const std::function<void(QDialog&, TActorDevicePageBox&)>& work) {
    bool held = false;
    // Gone when the setup returns: a device whose setup opens no dialog leaves nothing behind.
    QTimer opened;
    opened.setSingleShot(true);
    QObject::connect(&opened, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        QApplication::setActiveWindow(dialog);
        if (auto* page = dialog->findChild<TActorDevicePageBox*>()) {
            held = true;
            work(*dialog, *page);
        }
        if (dialog->isVisible()) dialog->reject();
    });
    opened.start(0);
    e.Nastaveni(false, -1);
    return held;
}

QPushButton* OkOf(QDialog& dialog) { return dialog.findChild<QPushButton*>(QStringLiteral("OKButton")); }

class ActorDevicePageTest : public RegisteredDialogsTest {};

TEST_F(ActorDevicePageTest, AGroupBeyondTheBoxIsSaidAtOkInEveryDialogThatHoldsThePage) {
    const struct {
        const char* typed;
        int kept;
        const char* said;
    } cases[] = {
        {"-5", 1, "Group: \"-5\" is outside what this field holds (1 to 2,047): it keeps 1."},
        {"99999999", 2047, "Group: \"99999999\" is outside what this field holds (1 to 2,047): it keeps 2,047."},
    };
    std::set<std::string> dialogs;
    for (const auto& [id, firmware] : OneDevicePerClassAndFamily()) {
        for (const auto& c : cases) {
            std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(id, firmware);
            if (!e) continue;
            std::string dialog;
            const bool held = WithDevicePage(*e, [&](QDialog& form, TActorDevicePageBox& page) {
                SCOPED_TRACE(std::string(form.metaObject()->className()) + " of " + std::to_string(id) + ", typed " +
                             c.typed);
                // A device whose base image holds no repeater setting shows the group disabled.
                if (!page.RetrAutoBox->isEnabled()) return;
                dialog = form.metaObject()->className();
                if (page.RetrAutoBox->isChecked()) page.RetrAutoBox->click();
                ASSERT_TRUE(page.RetrGroupEdit->isEnabled());
                QLineEdit* edit = page.RetrGroupEdit->findChild<QLineEdit*>();
                page.RetrGroupEdit->setFocus(Qt::MouseFocusReason);
                edit->selectAll();
                QTest::keyClicks(page.RetrGroupEdit, c.typed);
                const size_t before = TestCtx().messages->shown.size();
                OkOf(form)->click();
                EXPECT_TRUE(form.isVisible()) << "OK stays on the kept group";
                ASSERT_EQ(TestCtx().messages->shown.size(), before + 1);
                EXPECT_EQ(TestCtx().messages->shown.back().text, c.said);
                EXPECT_EQ(page.RetrGroupEdit->value(), c.kept) << "the box shows what the message says";
                OkOf(form)->click();
                EXPECT_FALSE(form.isVisible()) << "said once, the next OK writes it";
                EXPECT_EQ(TestCtx().messages->shown.size(), before + 1);
            });
            if (!held || dialog.empty()) break;
            dialogs.insert(dialog);
            WithDevicePage(*e, [&](QDialog&, TActorDevicePageBox& page) {
                EXPECT_EQ(page.RetrGroupEdit->value(), c.kept) << dialog << " of " << id << " opened again";
            });
        }
    }
    for (const char* known : {"TRelaySetupForm", "TRPulseSetupForm", "TRollSetupForm", "TRelayDesignSetupForm",
                              "TRollDesignSetupForm", "TValveSetupForm", "TDimmSetupForm", "TDimmSetup2Form",
                              "TTAnalogSetupForm"})
        EXPECT_TRUE(dialogs.count(known)) << known << " was not tried";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
