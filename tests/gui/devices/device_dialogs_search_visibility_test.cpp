// The search visibility (base byte 27, bits 6-7) in every registered setup dialog that shows it,
// opened offline as the tree's setup command opens it and worked as a user works it.
#include "gui/devices/device_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/support/source_paths.h"

namespace VORNA_UNITY_ID {

namespace {

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

// A control of the dialog by its name, else by its caption (not every dialog names it).
template <class Control>
Control* ControlOf(QDialog& dialog, const char* name, const char* captionKey) {
    if (auto* named = dialog.findChild<Control*>(QString::fromLatin1(name))) return named;
    for (Control* control : dialog.findChildren<Control*>())
        if (control->text() == Lng(captionKey)) return control;
    return nullptr;
}

// Works the search list of the first modal dialog that comes up and presses its OK; closes every
// other dialog (and one without OK) with Cancel. Records the class of the dialog with the list.
class WorkTheSearchList {
public:
    explicit WorkTheSearchList(std::function<void(QDialog&, QComboBox&)> work) : work_(std::move(work)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    std::string dialogWithList;

private:
    void Tick() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        QPointer<QDialog> guard(dialog);
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("SearchCombo"));
        auto* ok = ControlOf<QPushButton>(*dialog, "OKButton", "Buttons/OK");
        if (!worked_ && combo && ok) {
            worked_ = true;
            dialogWithList = dialog->metaObject()->className();
            work_(*dialog, *combo);
            if (guard && ok->isEnabled()) ok->click();
        }
        if (guard && guard->isVisible()) guard->reject();
    }
    std::function<void(QDialog&, QComboBox&)> work_;
    bool worked_ = false;
    QTimer timer_;
};

// The gateway's visibility is a register of its own, not base byte 27.
const std::set<std::string> kOtherVisibility = {"TPCBSetupForm"};

// The dialogs the registry's devices open that show byte 27's visibility.
const std::set<std::string> kDialogsWithTheList = {
    "TDatixSetupForm", "TDimmSetup2Form",      "TDimmSetupForm",  "TDyadSetupForm",   "TLuvo2SetupForm",
    "TLuvoSetupForm",  "TOctinSetupForm",      "TQuvexSetupForm", "TRPulseSetupForm", "TRelayDesignSetupForm",
    "TRelaySetupForm", "TRollDesignSetupForm", "TRollSetupForm",  "TTAnalogSetupForm", "TValveSetupForm"};

enum class Act { None, ManualProg, ChooseInvisible };

struct Case {
    uint8_t stored;  // base byte 27
    Act act;
    int shownIndex;  // -1: nothing chosen, said in words
    uint8_t written; // base byte 27 after OK
};

using DeviceDialogsSearchVisibilityTest = RegisteredDialogsTest;

// A device that holds no visibility (bits 6-7 zero: manual programming and control allowed, 05
// hex) gets no entry of the list: the list says so in words with a hint, and keeps the bits zero
// while other settings change; choosing an entry writes its bits. A visibility the device holds
// is shown as its entry.
TEST_F(DeviceDialogsSearchVisibilityTest, NoVisibilityIsSaidInWordsAndWrittenOnlyWhenChosen) {
    const Case cases[] = {
        {0x05, Act::None, -1, 0x05},
        {0x05, Act::ManualProg, -1, 0x09},
        {0x05, Act::ChooseInvisible, -1, 0x85},
        {0xC5, Act::None, 2, 0xC5},
        {0x45, Act::ChooseInvisible, 0, 0x85},
    };
    std::set<std::string> withList;
    for (const auto& [id, firmware] : OneDevicePerClassAndFamily()) {
        for (const Case& c : cases) {
            std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(id, firmware);
            if (!e) break;
            SCOPED_TRACE(TTOLKInitElement::ElementClassTypeToStr(e->ElementClassType, true) + " " +
                         std::to_string(e->ID) + " byte 27 " + std::to_string(c.stored) + " act " +
                         std::to_string(static_cast<int>(c.act)));
            e->MemBase.Mem[27] = c.stored;
            bool acted = true;
            WorkTheSearchList work([&](QDialog& dialog, QComboBox& combo) {
                if (kOtherVisibility.count(dialog.metaObject()->className())) return;
                EXPECT_EQ(combo.count(), 3) << "no entry stands for a visibility the device lacks";
                EXPECT_EQ(combo.currentIndex(), c.shownIndex);
                if (c.shownIndex < 0) {
                    EXPECT_EQ(combo.placeholderText(), Lng("Config/SearchModeNotSet"));
                    EXPECT_EQ(combo.toolTip(), Lng("Config/SearchModeNotSetHint"));
                } else {
                    EXPECT_EQ(combo.currentText(), Lng(c.shownIndex == 2 ? "Config/SearchMode2" : "Config/SearchMode0"));
                    EXPECT_NE(combo.toolTip(), Lng("Config/SearchModeNotSetHint"));
                }
                if (c.act == Act::ManualProg) {
                    auto* prog = ControlOf<QCheckBox>(dialog, "ManProgBox", "Config/ManualProg");
                    acted = prog && prog->isVisibleTo(&dialog) && prog->isEnabled();
                    if (acted) prog->click();
                }
                if (c.act == Act::ChooseInvisible) {
                    combo.setCurrentIndex(1);
                    emit combo.activated(1);
                    EXPECT_NE(combo.toolTip(), Lng("Config/SearchModeNotSetHint")) << "the hint goes with the choice";
                }
            });
            e->Nastaveni(false, -1);
            if (work.dialogWithList.empty() || kOtherVisibility.count(work.dialogWithList)) break;
            withList.insert(work.dialogWithList);
            if (acted) {
                EXPECT_EQ(int{e->MemBase.Mem[27]}, int{c.written});
            }
        }
    }
    EXPECT_EQ(withList, kDialogsWithTheList);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
