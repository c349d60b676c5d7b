// Each field a setup dialog of the actors and the presence and light regulators shows, changed on
// a device whose settings were never read and laid over the device's own bytes when they come,
// gives what the same change in the same dialog gives on the device's own bytes: the changed
// setting is the user's, every other the device's.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/object.h"
#include "tests/core/devices/setting_map_rig.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/gui/support/typed_sweep.h"

namespace VORNA_UNITY_ID {

namespace {

// A class of devices: a device of it, the device's own images (a registry row's with its own
// value in each setting), and the fields whose change is not the setting it sets alone (said why).
struct LayClass {
    const char* name;
    int32_t id;
    std::function<void(TDeviceImages&)> own;
    TImagesVariant variant;
    std::map<std::string, std::string> apart;
    // A dialog of many fields is walked in parts (every parts-th field from `part` on), each a test
    // of its own.
    int part = 0;
    int parts = 1;
    // Fields whose change the read cannot lay over the device's own settings: it waits, unwritten.
    std::map<std::string, std::string> waits = {};
};

void PrintTo(const LayClass& c, std::ostream* os) { *os << c.name << " " << c.part; }

// A field of a dialog: how it is found again in another dialog of the same kind (its class and
// name, or its place among the unnamed ones of its class).
struct Field {
    QWidget* widget = nullptr;
    std::string key;
};

bool IsField(QWidget* w) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) return !combo->isEditable() && combo->count() >= 2;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return !spin->isReadOnly() && spin->property("minimum").isValid();
    if (qobject_cast<QScrollBar*>(w)) return false;
    // A typed edit of its own (a time, a level); a spin box's or a list's edit is its owner's.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return !edit->isReadOnly() && !typed_sweep::SpinOf(edit) && !qobject_cast<QComboBox*>(edit->parentWidget());
    return qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QAbstractSlider*>(w);
}

std::vector<Field> FieldsOf(QDialog& d) {
    std::vector<Field> fields;
    std::map<std::string, int> unnamed;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (!IsField(w)) continue;
        const std::string cls = w->metaObject()->className();
        const std::string key = w->objectName().isEmpty() ? cls + "#" + std::to_string(unnamed[cls]++)
                                                          : cls + "/" + w->objectName().toStdString();
        fields.push_back({w, key});
    }
    return fields;
}

QWidget* FindField(QDialog& d, const std::string& key) {
    for (const Field& f : FieldsOf(d))
        if (f.key == key) return f.widget;
    return nullptr;
}

// What the field shows as a value a user chooses.
std::string ValueOf(QWidget* w) {
    if (auto* box = qobject_cast<QAbstractButton*>(w)) return box->isChecked() ? "1" : "0";
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toStdString();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->property("value").toString().toStdString();
    if (auto* slider = qobject_cast<QAbstractSlider*>(w)) return std::to_string(slider->value());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
    return {};
}

// A value for the field that neither the program's dialog nor the device's shows, "" when none.
std::string TargetOf(QWidget* w, const std::string& device) {
    const std::string shown = ValueOf(w);
    // A box the device's dialog shows as the user sets it: the same click does nothing there.
    if (qobject_cast<QRadioButton*>(w)) return shown == "0" && device != "1" ? "1" : "";
    if (qobject_cast<QAbstractButton*>(w)) {
        const std::string target = shown == "1" ? "0" : "1";
        return target != device ? target : "";
    }
    if (qobject_cast<QLineEdit*>(w)) {
        // A number most typed fields take (seconds, a level, a percentage).
        for (const char* text : {"7", "9"})
            if (shown != text && device != text) return text;
        return {};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) {
            const std::string text = combo->itemText(i).toStdString();
            if (text != shown && text != device && !text.empty()) return text;
        }
        return {};
    }
    double min = 0, max = 0;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        min = spin->property("minimum").toDouble();
        max = spin->property("maximum").toDouble();
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        min = slider->minimum();
        max = slider->maximum();
    }
    for (const double v : {min + (max - min) / 3, min + 1, max - 1}) {
        const std::string text = QString::number(static_cast<qlonglong>(v)).toStdString();
        if (v >= min && v <= max && text != shown && text != device) return text;
    }
    return {};
}

// Sets the field to the value as a user does; false when the user cannot reach it.
bool SetField(QDialog& d, QWidget* w, const std::string& target) {
    if (!typed_sweep::BringForward(d, w) || !w->isVisible() || !w->isEnabled()) return false;
    if (auto* box = qobject_cast<QAbstractButton*>(w)) {
        if ((box->isChecked() ? "1" : "0") != target) box->click();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const int index = combo->findText(QString::fromStdString(target));
        if (index < 0) return false;
        if (index != combo->currentIndex()) {
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        }
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        auto* edit = spin->findChild<QLineEdit*>();
        if (!edit) return false;
        typed_sweep::TypeInto(edit, target);
        QTest::keyClick(spin, Qt::Key_Tab);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        slider->setValue(std::stoi(target));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        typed_sweep::TypeInto(edit, target);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QApplication::processEvents();
    typed_sweep::RunOutTimers(d);
    return true;
}

// Opens the element's setup, lets `work` act on it and presses OK (or closes it when `work` says
// no); nested dialogs are closed unanswered.
void OnSetup(TTOLKElement& e, const std::function<bool(QDialog&)>& work) {
    typed_sweep::DialogWork worker([&](QDialog& d) {
        if (!work(d)) return;
        if (QPushButton* ok = typed_sweep::OkButtonOf(d)) ok->click();
    });
    e.Nastaveni(false, 0);
}

class UnreadLayoverTable : public RegisteredDialogsTest, public testing::WithParamInterface<LayClass> {};

TEST_P(UnreadLayoverTable, EachFieldChangedBeforeTheReadIsLaidAsTheDialogMakesItOnTheDevice) {
    const LayClass& c = GetParam();
    // The bytes a change is made on are kept by the dialog's opening.
    SettingMapRig rig = SettingMapRig::OfType(c.id, c.variant);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead(false);
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    c.own(own);
    rig.Holds(own);

    // What each dialog shows, the device's and the program's, and the value each field is set to:
    // one neither shows.
    std::vector<std::pair<std::string, std::string>> targets;
    {
        std::map<std::string, std::string> deviceShows;
        std::unique_ptr<TTOLKElement> device = rig.Holding();
        OnSetup(*device, [&](QDialog& d) {
            for (const Field& f : FieldsOf(d)) deviceShows[f.key] = ValueOf(f.widget);
            return false;
        });
        OnSetup(*row, [&](QDialog& d) {
            int index = 0;
            for (const Field& f : FieldsOf(d)) {
                if (index++ % c.parts != c.part) continue;
                if (const std::string target = TargetOf(f.widget, deviceShows[f.key]); !target.empty())
                    targets.emplace_back(f.key, target);
            }
            return false;
        });
    }
    ASSERT_FALSE(targets.empty()) << "no dialog";

    int laid = 0;
    for (const auto& field : targets) {
        // Named apart, not bound: the dialogs' lambdas take them.
        const std::string& key = field.first;
        const std::string& target = field.second;
        SCOPED_TRACE(key);
        std::unique_ptr<TTOLKElement> unread = rig.NeverRead(false);
        const TDeviceImages defaults = ImagesOf(*unread);
        OnSetup(*unread, [&](QDialog& d) {
            QWidget* w = FindField(d, key);
            return w && SetField(d, w, target);
        });
        // A field no user reaches, or one whose change leaves the images (a name, a view): nothing to lay.
        if (ImagesOf(*unread) == defaults) continue;
        const auto waits = c.waits.find(key);
        bool waited = false;
        const TDeviceImages made = LaidOverDevice(*unread, own, waits != c.waits.end() ? &waited : nullptr);
        if (waits != c.waits.end()) {
            ++laid;
            EXPECT_TRUE(waited) << waits->second;
            continue;
        }

        std::unique_ptr<TTOLKElement> device = rig.Holding();
        bool set = false;
        OnSetup(*device, [&](QDialog& d) {
            QWidget* w = FindField(d, key);
            set = w && SetField(d, w, target);
            return set;
        });
        if (!set) continue;
        ++laid;
        if (const auto apart = c.apart.find(key); apart != c.apart.end()) continue;
        EXPECT_EQ(made, ImagesOf(*device)) << "set to \"" << target << "\"";
    }
    EXPECT_GT(laid, 0) << "no field was laid";
}

// The device page's options of a device of the registry: invisible, manual programming and
// control not allowed, the repeater off, group 130 with the second repeater.
void Options(TDeviceImages& own) { OwnDeviceOptions(own.base); }

// The second-generation regulator: its dialog's many fields in five parts.
LayClass Luvo2Part(int part) {
    LayClass c{"Luvo2", 0x990005,
               [](TDeviceImages& own) {
                   Options(own);
                   // The PIR's sensors 0 and 2 the other way round, its mode as the program's: the
                   // regulators' PIR-control items carry the deactivation only in the mode that has it.
                   const auto sensors = static_cast<uint8_t>(own.channels[0][2] ^ 0x05);
                   own.channels[0] = {0x43, 0x80, sensors, 0x14, 0x40, 0x20, 0x00, 0x00};
                   own.channels[1] = {0x53, 0x88, 0x01, 0x3F, 0x90, 0x3D, 0x90, 0x3F, 0x70};
                   for (size_t r = 2; r < 6; ++r)
                       own.channels[r] = {0x14, 0x80, 0x42, 0x01, 0x05, 0x30, 0x50, 0x64, 0x10, 0x40, 0x05,
                                          0x21, 0x50, 0x20, 0x30, 0x40, 0x05, 0x10, 0x30, 0x00, 0x01, 0x02};
               },
               {},
               // What these set beside their own setting, to a value the program's images hold
               // already, is no change to lay: the device keeps its own there. Locking the profile of
               // regulators 2 to 4 moves a regulation set-point to a curve and clears a regulation low
               // set-point; the trimmer's PIR control clears the regulators' reactions; switching the
               // PIR on only clears their deactivation.
               {{"QComboBox#30", "the trimmer's PIR control"},
                {"QComboBox#31", "profile lock of regulator 2"},
                {"QComboBox#33", "profile lock of regulator 3"},
                {"QComboBox#35", "profile lock of regulator 4"},
                {"QComboBox#39", "the PIR switching on only"}}};
    c.part = part;
    c.parts = 5;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Classes, UnreadLayoverTable,
    testing::Values(
        LayClass{"Dimm1OneChannel", 0x2A0201,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0x05, 0x80, 0x43, 0x54, 0x10, 0x01, 0x2C};
                 },
                 {}, {}},
        LayClass{"Relay8", 0x260003,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0x01, 0x83};
                 },
                 {}, {}},
        LayClass{"RPulse", 0x2C0009,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0x01, 0x80, 0x0F, 0x05};
                     own.channels[1] = {0x01, 0x80, 0x14, 0x0A};
                 },
                 {}, {}},
        LayClass{"Shutter", 0x3C0002,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0x02, 0x80, 0x30, 0x85, 0x20, 0x3C, 0x05, 0x06, 0x0B, 0x85};
                 },
                 {}, {}},
        LayClass{"Valve", 0x3D0002,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0x07, 0x81, 0x24, 0x25, 0x10, 0xB4, 0x50};
                 },
                 [](TTOLKElement& e) { e.Objects->MemConfig[0] = 7; }, {}},
        LayClass{"RelayDesign", 0x300004,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0x01, 0x90};
                 },
                 {}, {}},
        LayClass{"RollDesign", 0x340006,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0x02, 0x80, 0x00, 0x04, 0x20, 0x3C, 0x05, 0x06, 0x0B, 0x00};
                 },
                 {}, {}},
        LayClass{"Dimm1Gateway", 0x280005,
                 [](TDeviceImages& own) {
                     Options(own);
                     for (size_t n = 0; n < 4; ++n) {
                         own.config[8 + 2 * n] = 0xC0;
                         own.config[9 + 2 * n] = static_cast<uint8_t>(0x80 + 2 * (n + 4));
                         own.channels[n] = {0x04, 0x80, 0x00, 0x33, 0x10, 0x00, 0x32};
                     }
                 },
                 {}, {}},
        LayClass{"DimmSecondGeneration", 0x390007,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0x04, 0x80, 0x13, 0x05, 0x10, 0xB4, 0x15, 0x64};
                     own.channels[1] = {0x04, 0x80, 0x02, 0x22, 0x04, 0xC8, 0x00, 0x00};
                     own.channels[2][2] = 0x81;
                     own.channels[2][4] = 0x0A;
                     own.channels[2][6] = 0x03;
                     own.channels[2][8] = 0x11;
                     own.channels[2][9] = 0x01;
                 },
                 {},
                 {}},
        LayClass{"DimmSingleOutput", 0x3F0003,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0x03, 0x80, 0x80, 0x54, 0x10, 0x00, 0x64};
                     own.base[39] = 0x50;
                 },
                 {}, {}},
        Luvo2Part(0), Luvo2Part(1), Luvo2Part(2), Luvo2Part(3), Luvo2Part(4),
        LayClass{"Quvex", 0x1C0004,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.base[39] = 0x45;
                     own.channels[0] = {0x43, 0x80, 0x62, 0x14, 0x40, 0x20, 0x00, 0x00};
                     own.channels[1] = {0x53, 0x81, 0x00, 0x3F, 0x80, 0x3D, 0x90, 0x3F, 0x70};
                 },
                 {}, {}},
        LayClass{"Luvo", 0x940003,
                 [](TDeviceImages& own) {
                     own.base[27] = 0x8A;
                     own.channels[0] = {0x43, 0x80, 0x05, 0x14, 0x40, 0x20, 0x42, 0x82};
                     own.channels[1] = {0x53, 0x88, 0x00, 0x00, 0x00};
                     own.channels[2] = {0x13, 0x80, 0x4C, 0x30, 0x50, 0xA0, 0x28, 0x40, 0x10, 0x8A, 0x20, 0x85, 0x21, 0x05};
                 },
                 {}, {}}),
    [](const testing::TestParamInfo<LayClass>& info) {
        std::string name = info.param.name;
        if (info.param.parts > 1) name += "Part" + std::to_string(info.param.part + 1);
        return name;
    });

}  // namespace

}  // namespace VORNA_UNITY_ID
