// Each field a setup dialog shows that opens on a device whose settings were never read (the
// actors, the presence and light regulators, the transmitters, the data node, the floor-heating
// regulator and the gateways), changed there and laid over the device's own bytes when they come,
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
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/devices/counter_formats.h"
#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/devices/datanode/element_fervo.h"
#include "core/devices/datanode/fervo_tables.h"
#include "core/devices/transmitters/element_counter.h"
#include "core/devices/transmitters/octin_setup.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/object.h"
#include "tests/core/devices/setting_map_rig.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/gui/support/typed_sweep.h"
#include "tests/support/actor_device.h"
#include "tests/support/project_device.h"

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
    // The device as the program holds it, for a class no row of the registry makes.
    std::function<std::unique_ptr<TTOLKElement>()> programs = nullptr;
    // What the user does first in each opening (the channel a page shows).
    std::function<void(QDialog&)> prepare = nullptr;
    // Why no field of the dialog changes the device's images before a read, where none does: each
    // field that does is still laid and compared.
    const char* laysNothing = nullptr;
    // The item a list is set to where the first other one would change nothing of the program's
    // images (a template the program's images hold already).
    std::map<std::string, int> picks = {};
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

// Changes each field of the class's dialog on a device never read, lays the change over the device's own images, and compares the result with
// the same change made in the dialog on the device's images.
void LayEachField(const LayClass& c) {
    const auto onSetup = [&c](TTOLKElement& e, const std::function<bool(QDialog&)>& work) {
        OnSetup(e, [&](QDialog& d) {
            if (c.prepare) c.prepare(d);
            return work(d);
        });
    };
    // The bytes a change is made on are kept by the dialog's opening.
    SettingMapRig rig = c.programs ? SettingMapRig{c.programs, nullptr} : SettingMapRig::OfType(c.id, c.variant);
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
        onSetup(*device, [&](QDialog& d) {
            for (const Field& f : FieldsOf(d)) deviceShows[f.key] = ValueOf(f.widget);
            return false;
        });
        onSetup(*row, [&](QDialog& d) {
            int index = 0;
            for (const Field& f : FieldsOf(d)) {
                if (index++ % c.parts != c.part) continue;
                const auto pick = c.picks.find(f.key);
                auto* combo = qobject_cast<QComboBox*>(f.widget);
                if (pick != c.picks.end() && combo && pick->second < combo->count())
                    targets.emplace_back(f.key, combo->itemText(pick->second).toStdString());
                else if (const std::string target = TargetOf(f.widget, deviceShows[f.key]); !target.empty())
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
        onSetup(*unread, [&](QDialog& d) {
            QWidget* w = FindField(d, key);
            return w && SetField(d, w, target);
        });
        // A field no user reaches, or one whose change leaves the images (a name, a view): nothing to lay.
        if (ImagesOf(*unread) == defaults) continue;
        const TDeviceImages changed = ImagesOf(*unread);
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
        onSetup(*device, [&](QDialog& d) {
            QWidget* w = FindField(d, key);
            set = w && SetField(d, w, target);
            return set;
        });
        if (!set) continue;
        ++laid;
        if (const auto apart = c.apart.find(key); apart != c.apart.end()) continue;
        EXPECT_EQ(made, ImagesOf(*device)) << "set to \"" << target << "\" over the device's images"
                                           << ::testing::PrintToString(own) << "\nthe change turned the program's"
                                           << ::testing::PrintToString(defaults) << "\ninto"
                                           << ::testing::PrintToString(changed);
    }
    if (c.laysNothing) EXPECT_EQ(laid, 0) << c.laysNothing;
    else EXPECT_GT(laid, 0) << "no field was laid";
}

class UnreadLayoverTable : public RegisteredDialogsTest, public testing::WithParamInterface<LayClass> {};

TEST_P(UnreadLayoverTable, EachFieldChangedBeforeTheReadIsLaidAsTheDialogMakesItOnTheDevice) {
    LayEachField(GetParam());
}

// The device page's options of a device of the registry: invisible, manual programming and
// control not allowed, the repeater off, group 130 with the second repeater.
void Options(TDeviceImages& own) { OwnDeviceOptions(own.base); }

// What a transmitter's setup asks of a device before it opens: each channel's state.
void WithStates(TTOLKElement& e) {
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (o->MemState.empty()) o->MemState.assign(16, 0);
}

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
               // set-point; the trimmer's PIR control clears the regulators' reactions.
               {{"QComboBox#30", "the trimmer's PIR control"},
                {"QComboBox#31", "profile lock of regulator 2"},
                {"QComboBox#33", "profile lock of regulator 3"},
                {"QComboBox#35", "profile lock of regulator 4"}}};
    c.part = part;
    c.parts = 5;
    return c;
}

// ---- the classes whose setup asks for a device of their own: transmitters, the data node, the
// floor-heating regulator and the gateways.

using Bytes = std::vector<uint8_t>;

LayClass InParts(LayClass c, int part, int parts) {
    c.part = part;
    c.parts = parts;
    return c;
}

// A pulse counter as the program holds it (no row of the registry makes one): object 0 counts IN1
// always and sends the count, object 1 reports IN2's contact; settings bytes zero.
std::unique_ptr<TTOLKElement> ProgramsCounter() {
    auto e = MakeProjectDevice<TTOLKElementCounter>(0x8D0100, 2);
    e->ElementClassType = ectTCnt;
    e->MemBase.Mem.assign(40, 0);
    e->MemBase.Length = 40;
    const Bytes configs[] = {{0x55, 0xD4, 0xD1, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x0C},
                             {0x55, 0xD4, 0xC5, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x0C}};
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        o->ObjType = kCounterObjType;
        o->MemConfig = configs[o->Index];
    }
    return e;
}

// The counter's own: no template (a template locks the lists it sets); object 0 counts while the
// gate input is passive and sends the quantity at 1000 : 1 in kWh every 30 s; object 1 reports
// IN2's button every 15 s, ratio 2, another unit and display code. Both transmit with repetition
// and without acknowledgement, as the program's: the boxes show only while an object transmits.
// Object 0 counts IN1 as the program's, so that its gate list names the same input on both (the
// gate it picks means what it says on both), or IN2, so that the mode differs too.
LayClass CounterPart(const char* name, bool otherInput, int part, int parts) {
    LayClass c{name, 0x8D0100,
               [otherInput](TDeviceImages& own) {
                   Options(own);
                   const uint8_t mode = otherInput ? 0xAD : 0xA5;
                   own.channels[0] = {0x55, 0xD4, mode, 0x00, 0x00, 0x7A, 0x44, 0x34, 0x03};
                   own.channels[1] = {0x55, 0xD4, 0x49, 0x00, 0x00, 0x00, 0x40, 0x15, 0x0D};
               },
               {}, {}};
    c.programs = ProgramsCounter;
    // The electricity meter's template with two tariffs: it sets both objects whole and locks them.
    c.picks = {{"QComboBox/TemplateCombo", 3}};
    return InParts(c, part, parts);
}

// The analog input transmitter as a device of it reports its channels (the registry's row gives
// objects of a type the setup shows no page for): both channels the 0-10 V input with its
// preset; no conversion tables.
void AnalogChannels(TTOLKElement& e) {
    WithStates(e);
    const Bytes params = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F,
                          0x00, 0x00, 0x90, 0x40, 0x00, 0x00, 0xB0, 0x40, 0x00, 0x00, 0x00, 0x00};
    constexpr size_t kParams = 0x38, kBlock = 72;
    for (size_t ch = 0; ch < 2; ++ch) {
        const size_t at = kParams + kBlock * ch;
        if (e.MemConfig.Mem.size() >= at + params.size())
            std::copy(params.begin(), params.end(), e.MemConfig.Mem.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        o->MemConfig = o->Index < 2 ? Bytes{0x54, 0x94, 0x21, 0x60, 0x08, 0x00, 0x00, 0x00, 0x00, 0x0E}
                                    : Bytes{0x58, 0x80, 0x68, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x41};
        o->ObjType = o->MemConfig[0];
    }
}

// The analog input transmitter's own: both channels another input type, transform (table 1),
// period, transmission mode (one the change hysteresis applies in), correction and unit, not
// inverted as the program's; the percents another mode and period, from 5 to 50; table 1 of three
// points, table 2 of two; other parameters.
void AnalogOwn(TDeviceImages& own) {
    Options(own);
    TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(own.config);
    mem.SetTableHeader(0, 3, 0x54);
    mem.SetPoint(0, 0, {1000, 1.0F});
    mem.SetPoint(0, 1, {20000, 50.0F});
    mem.SetPoint(0, 2, {40000, 100.0F});
    mem.SetTableHeader(1, 2, 0x21);
    mem.SetPoint(1, 0, {100, -5.0F});
    mem.SetPoint(1, 1, {30000, 5.0F});
    const float params[] = {2.0F, 1.0F, 0.25F, 10.0F, 20.0F};
    for (int32_t ch = 0; ch < 2; ++ch)
        for (int32_t p = 0; p < 5; ++p) mem.SetParam(ch, p, params[p] + static_cast<float>(ch));
    mem.StoreTo(own.config);
    for (size_t ch = 0; ch < 2; ++ch) {
        own.channels[ch] = {0x54, 0x94, 0x54, 0x84, 0x00, 0x00, 0x00, 0xC0, 0x3F, 0x52};
        own.channels[ch + 2] = {0x58, 0x94, 0x34, 0x0B, 0x00, 0x00, 0xA0, 0x40, 0x00, 0x00, 0x48, 0x42};
    }
}

// The channel the analog input transmitter's page shows: the tab of input `ch` + 1.
std::function<void(QDialog&)> AnalogChannel(int ch) {
    return [ch](QDialog& d) {
        if (auto* tabs = d.findChild<QTabBar*>(QStringLiteral("ChannelTabs")); tabs && ch < tabs->count()) {
            tabs->setCurrentIndex(ch);
            QApplication::processEvents();
        }
    };
}

LayClass AnalogChannelPart(const char* name, int ch, int part) {
    LayClass c{name, 0x8C0100, AnalogOwn, AnalogChannels, {}};
    c.prepare = AnalogChannel(ch);
    for (const char* key : {"QLineEdit/HystEdit", "QLineEdit/CmpLowEdit", "QLineEdit/CmpHighEdit"})
        c.waits[key] = "a number of the configuration memory is kept within the output of the device's channel, "
                       "which the read meets after the memory";
    return InParts(c, part, 2);
}

// A floor-heating regulator of the firmware as the program holds it (no row of the registry makes
// one): the relay's parameters at the program's values, the sensors' objects of the generation.
std::function<std::unique_ptr<TTOLKElement>()> ProgramsFervo(int32_t fwVer) {
    return [fwVer]() -> std::unique_ptr<TTOLKElement> {
        ActorDeviceSpec spec;
        spec.id = 0xB60100;
        spec.classType = ectFervo;
        spec.fwVer = fwVer;
        const Bytes relay = {kFervoObjRelay, 0x20, 0x00, 0x0E, 0x10, 0x0A, 0x8C, 0x07,
                             0xD0,           0x32, 0x0F, 0x0E, 0x10, 0x19, 0x00};
        const Bytes temp = {kFervoObjTemp, 0x00};
        spec.channels = fwVer >= 0x20 ? std::vector<Bytes>{relay, temp}
                                      : std::vector<Bytes>{relay, temp, {kFervoObjRH, 0x00}, temp};
        return MakeActorDevice<TTOLKElementFervo>(spec);
    };
}

// The regulator's own: every parameter another, the duty's kept bit 7 set, the relay keeping its
// state as the program's with another bit of its byte set.
LayClass FervoPart(const char* name, int32_t fwVer, int part, int parts) {
    LayClass c{name, 0xB60100,
               [](TDeviceImages& own) {
                   Options(own);
                   own.channels[0] = {kFervoObjRelay, 0xA0, 0x5A, 0x07, 0x08, 0x0B, 0xB8, 0x05,
                                      0xDC,           0x14, 0x05, 0x03, 0x84, 0x9E, 0x5A};
               },
               {}, {}};
    c.programs = ProgramsFervo(fwVer);
    return InParts(c, part, parts);
}

// The data node's own: every serial and frame setting of its data channel another, the transmit
// channels' and relays' bytes beside their boxes other; the boxes as the program's.
Bytes DataNodeChannel(int32_t baud) {
    TDatixObjCfg c;
    c.Length = 15;
    c.SetByte(0, kDatixObjData);
    c.SetByte(1, 0x80);
    c.SetBaudIndex(baud);
    c.SetStopBits(2);
    c.SetWordFormat(6);
    c.SetParityOdd(true);
    c.SetStartDelim(2);
    c.SetEndDelim(1);
    c.SetBitReverse(true);
    c.SetHandShake(1);
    c.SetIdleIndex(5);
    c.SetTxBreakIndex(3);
    c.SetCrcType(3);
    c.SetLittleEndian(true);
    c.SetCrcHex(true);
    c.SetCrc16(true);
    c.SetTxSource(3);
    c.SetTxSpacing(7);
    c.SetMsgTypeSel(1);
    c.SetStartChar(0x3A);
    c.SetEndChar(0x0D);
    c.SetCrcPolynom(0x1021);
    c.SetCrcInit(0xFFFF);
    return Bytes(c.Bytes.begin(), c.Bytes.begin() + c.Length);
}

// The idle and break lists count in bit times and show them as times at the channel's rate: at
// the program's rate they show the same items on both dialogs.
LayClass DataNodePart(const char* name, int32_t baud, int part) {
    LayClass c{name, 0xAE0100,
               [baud](TDeviceImages& own) {
                   Options(own);
                   own.channels[0] = DataNodeChannel(baud);
                   for (size_t i = 1; i <= 3; ++i) own.channels[i] = {0x19, 0x80, 0x21, 0x43, 0x65, 0x07, 0x83, 0x83};
                   for (size_t i = 4; i <= 5; ++i) own.channels[i] = {0x01, 0x80, 0x11, 0x22};
               },
               {}, {}};
    // The factory settings of the protocol list (QComboBox#10) are a preset laid whole, its
    // protocol byte with it, as the list loads it on the device's images: compared like any field.
    // The CRC's polynomial and initial value are read from their text at the CRC's width: "7" is
    // 7 at either width, "0x07" is 7 on an 8-bit CRC (the program's) and 0x0700 on the device's
    // 16-bit one. The change holds only the number, so over another width it waits; the device's
    // own high byte, which the dialog there sets, is one the change never set.
    const char* width = "a number typed at the program's 8-bit CRC width, which the device's 16-bit CRC reads "
                        "as the text it was typed in says";
    c.waits["QLineEdit/CrcInitEdit"] = width;
    c.waits["QLineEdit/CrcPolyEdit"] = width;
    return InParts(c, part, 4);
}

// The DALI gateway whose odd channels set the colour temperature of the channel before them: its
// level channels as the second generation's, the colour channels' own bits kept, the controller
// other in every setting. Its four channels are mapped as two pairs of level and colour, each on
// a DALI channel of its own, both active: a device whose enabled outputs use DALI channels that
// are not active is one the dialog offers to mend as it opens (the answer activates them).
LayClass DaliColourPart(int part) {
    LayClass c{"DaliColourGateway", 0x3B0007,
               [](TDeviceImages& own) {
                   Options(own);
                   for (const size_t level : {0u, 2u})
                       own.channels[level] = {0x04, 0x80, 0x13, 0x05, 0x10, 0xB4, 0x15, 0x64};
                   for (const size_t colour : {1u, 3u})
                       own.channels[colour] = {0x04, 0x80, 0xC2, 0x22, 0x04, 0xC8, 0x00, 0x00};
                   own.channels[4][2] = 0x81;
                   own.channels[4][4] = 0x0A;
                   own.channels[4][6] = 0x03;
                   own.channels[4][7] = 0x40;
                   own.channels[4][8] = 0x11;
                   own.channels[4][9] = 0x01;
               },
               {}, {}};
    const char* above = "a minimum above the device's own maximum: laid, the pair would be out of order, a pair "
                        "nobody set (on the device the dialog raises the maximum with it)";
    c.waits = {{"QComboBox/MinCombo", above}};
    return InParts(c, part, 3);
}

// The IP gateway's own: its channels' byte 1 other than the program's.
LayClass IpGatewayPart(int part) {
    LayClass c{"IpGateway", 0xE00100,
               [](TDeviceImages& own) {
                   Options(own);
                   for (Bytes& channel : own.channels)
                       if (channel.size() > 1) channel[1] = static_cast<uint8_t>(channel[1] ^ 0x48);
               },
               {}, {}};
    // The gateway's settings go to it through its connection, with a register map only a
    // connection reads: offline, no field of its dialog writes the device's images.
    c.laysNothing = "the gateway's setup writes none of its settings into the device's images offline";
    return InParts(c, part, 4);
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
                 {},
                 0,
                 1,
                 {{"QComboBox/MinCombo",
                   "a minimum above the device's own maximum: laid, the pair would be out of order, a pair "
                   "nobody set (on the device the dialog raises the maximum with it)"}}},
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
                 {},
                 {},
                 0,
                 1,
                 {{"QSlider#1", "the low level's bar above the device's own normal level: laid, the pair the regulator "
                                "keeps in order would be out of order, a pair nobody set"}}},
        LayClass{"Octin", 0x860100,
                 [](TDeviceImages& own) {
                     Options(own);
                     const uint8_t analyser[] = {0x84, 0x05, 0x32, 0x32};
                     std::copy(std::begin(analyser), std::end(analyser), own.config.begin() + TInpAnalyseCfg::kAddress);
                     for (Bytes& input : own.channels) input = {0x06, 0xDC, 0xA9, 0x32, 0x12, 0x34};
                 },
                 WithStates, {}},
        LayClass{"Dyad", 0x840100,
                 [](TDeviceImages& own) {
                     Options(own);
                     for (Bytes& channel : own.channels) channel = {0x01, 0xC3};
                 },
                 {}, {}},
        LayClass{"Keypad", 0x750100,
                 [](TDeviceImages& own) {
                     Options(own);
                     own.channels[0] = {0xEA, 0xD4, 0x12, 0x34};
                 },
                 {}, {}},
        CounterPart("Counter", false, 0, 2), CounterPart("Counter", false, 1, 2),
        CounterPart("CounterOfTheOtherInput", true, 0, 2), CounterPart("CounterOfTheOtherInput", true, 1, 2),
        AnalogChannelPart("AnalogInput1", 0, 0), AnalogChannelPart("AnalogInput1", 0, 1),
        AnalogChannelPart("AnalogInput2", 1, 0), AnalogChannelPart("AnalogInput2", 1, 1),
        DataNodePart("DataNode", 9, 0), DataNodePart("DataNode", 9, 1), DataNodePart("DataNode", 9, 2),
        DataNodePart("DataNode", 9, 3), DataNodePart("DataNodeAtTheProgramsRate", 0, 0),
        DataNodePart("DataNodeAtTheProgramsRate", 0, 1), DataNodePart("DataNodeAtTheProgramsRate", 0, 2),
        DataNodePart("DataNodeAtTheProgramsRate", 0, 3),
        FervoPart("Fervo", 0x1F, 0, 2), FervoPart("Fervo", 0x1F, 1, 2),
        FervoPart("FervoOfflineLimit", 0x0201, 0, 3), FervoPart("FervoOfflineLimit", 0x0201, 1, 3),
        FervoPart("FervoOfflineLimit", 0x0201, 2, 3),
        IpGatewayPart(0), IpGatewayPart(1), IpGatewayPart(2), IpGatewayPart(3), DaliColourPart(0),
        DaliColourPart(1), DaliColourPart(2)),
    [](const testing::TestParamInfo<LayClass>& info) {
        std::string name = info.param.name;
        if (info.param.parts > 1) name += "Part" + std::to_string(info.param.part + 1);
        return name;
    });

}  // namespace

}  // namespace VORNA_UNITY_ID
