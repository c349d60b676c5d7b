/*
 * Builds the dialog's controls empty, fills them from the element just before the first show, and
 * carries edits back on OK. The constructor makes widgets and connections, FormShow supplies texts
 * and values, and the edit handlers raise change flags that tell OKButtonClick which kind of data
 * to write. The repeater controls keep a remembered manual choice beside the shown one, so
 * unticking Auto can restore it. Object states take a path of their own: a request or a queued
 * switch starts a timer, whose ticks update the state boxes until all states are read.
 */
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/transmitters/dyad_setup_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

#include "core/devices/device_setup_bytes.h"
#include "core/devices/object_state_follow.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"
#include "gui/common/bitmap_file.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/spin_box_typing.h"
#include "gui/setup/search_mode_combo.h"

namespace {

constexpr int kPictureSide = 128;
constexpr int kObjReadMs = 100;
// Indexed by object number, so the order has to agree with IsInput: 0 and 1 are inputs, 2 and 3
// outputs.
constexpr const char* kGroupKeys[] = {"Config/Input1", "Config/Input2", "Config/Output1", "Config/Output2"};
// RetrID of the first, second and third repeater.
constexpr int32_t kRetrIds[] = {1, 2, 4};

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool IsInput(int32_t index) { return index < 2; }

// Reverse of kRetrIds: 1, 2 and 4 become 0, 1 and 2. Any other value gives 0, so the result is a
// valid index for RetrRadio.
int32_t RepeaterOfRetrId(int32_t retrId) { return retrId == 4 ? 2 : retrId == 2 ? 1 : 0; }

}  // namespace

// The element is held by pointer and has to outlive the dialog. Texts and values are left out
// here; setVisible brings them in through FormShow.
TDyadSetupForm::TDyadSetupForm(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online) {
    setObjectName("DyadSetupForm");
    auto* layout = new QVBoxLayout(this);
    // Ties the window to the layout's size hint, so it follows its contents and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* objects = new QGridLayout;
    for (int32_t i = 0; i < kObjects; ++i) {
        Obj[static_cast<size_t>(i)] = BuildObject(i);
        // Row is i % 2 and column i / 2: the inputs stack on the left, the outputs on the right,
        // and object 3 lands at row 1, column 1.
        objects->addWidget(Obj[static_cast<size_t>(i)].Group, i % 2, i / 2);
    }
    layout->addLayout(objects);

    auto* device = new QHBoxLayout;
    auto* settings = new QVBoxLayout;
    settings->addWidget(BuildElementBox());
    settings->addWidget(BuildRetrGroup());
    device->addLayout(settings, 1);
    Relay1Image = new QLabel(this);
    Relay1Image->setObjectName("Relay1Image");
    Relay1Image->setFixedSize(kPictureSide, kPictureSide);
    Relay1Image->setAlignment(Qt::AlignCenter);
    device->addWidget(Relay1Image, 0, Qt::AlignTop);
    layout->addLayout(device);

    auto* buttons = new QHBoxLayout;
    PlaceButton = new QPushButton(this);
    PlaceButton->setObjectName("PlaceButton");
    PlaceButton->hide();
    buttons->addWidget(PlaceButton);
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TDyadSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    ObjReadTimer = new QTimer(this);
    ObjReadTimer->setInterval(kObjReadMs);
    connect(ObjReadTimer, &QTimer::timeout, this, &TDyadSetupForm::ObjReadTimerTimer);
}

// The group's number restarts within its kind while the other names run on from 1 to 4: index 2
// gives Output1Group with Label3, LabelEdit3 and TxRele3. FillTexts finds the caption by its Label
// name, so the two must change together.
TDyadSetupForm::TObjectControls TDyadSetupForm::BuildObject(int32_t index) {
    const QString n = QString::number(index + 1);
    TObjectControls c;
    c.Group = new QGroupBox(this);
    c.Group->setObjectName((IsInput(index) ? "Input" : "Output") + QString::number(index % 2 + 1) + "Group");
    auto* grid = new QGridLayout(c.Group);
    auto* caption = new QLabel(c.Group);
    caption->setObjectName("Label" + n);
    c.LabelEdit = new QLineEdit(c.Group);
    c.LabelEdit->setObjectName("LabelEdit" + n);
    LimitLabelEdit(*c.LabelEdit, kLabelRoom);
    caption->setBuddy(c.LabelEdit);
    connect(c.LabelEdit, &QLineEdit::textChanged, this, [this] { ChangeLabels = true; });
    grid->addWidget(caption, 0, 0);
    grid->addWidget(c.LabelEdit, 0, 1);

    c.CurReleBox = new QCheckBox(c.Group);
    c.CurReleBox->setObjectName("CurReleBox" + n);
    c.CurReleBox->setProperty("tag", index);
    // Qt raises clicked for the user's action and not for setChecked, so showing a state read from
    // the device queues no switch.
    connect(c.CurReleBox, &QCheckBox::clicked, this, [this, index] { CurReleBoxClick(index); });
    grid->addWidget(c.CurReleBox, 1, 0, 1, 2);

    const QString side = IsInput(index) ? "Input" + QString::number(index + 1) : "Rele" + n;
    const auto box = [&](const QString& name) {
        auto* b = new QCheckBox(c.Group);
        b->setObjectName(name);
        connect(b, &QCheckBox::clicked, this, [this] { ChangeObjConfig = true; });
        // rowCount() is read before the widget goes in, so each box takes the next free row; on an
        // input the three land in rows 2, 3 and 4.
        grid->addWidget(b, grid->rowCount(), 0, 1, 2);
        return b;
    };
    c.TxBox = box("Tx" + side);
    if (IsInput(index)) {
        c.AckBox = box("ACK" + side);
        c.RepeatBox = box("Repeat" + side);
    } else {
        // The outputs always send their changes; the box only carries the bit along.
        c.TxBox->hide();
        c.PwrOnBox = box("PwrOn" + side);
    }
    // The shorter output groups keep their boxes at the top beside the input groups.
    grid->setRowStretch(grid->rowCount(), 1);
    return c;
}

// The label counts as ChangeLabels, but manual programming and search mode count as ChangeConfig,
// because OK writes those two together with the repeater setting in one WriteBaseSetup call.
QGroupBox* TDyadSetupForm::BuildElementBox() {
    ElementBox = new QGroupBox(this);
    ElementBox->setObjectName("ElementBox");
    auto* grid = new QGridLayout(ElementBox);
    ElementLabel = new QLabel(ElementBox);
    ElementLabel->setObjectName("Label0");
    LabelEdit0 = new QLineEdit(ElementBox);
    LabelEdit0->setObjectName("LabelEdit0");
    LimitLabelEdit(*LabelEdit0, kLabelRoom);
    ElementLabel->setBuddy(LabelEdit0);
    connect(LabelEdit0, &QLineEdit::textChanged, this, [this] { ChangeLabels = true; });
    grid->addWidget(ElementLabel, 0, 0);
    grid->addWidget(LabelEdit0, 0, 1);
    ManProgBox = new QCheckBox(ElementBox);
    ManProgBox->setObjectName("ManProgBox");
    connect(ManProgBox, &QCheckBox::clicked, this, [this] { ChangeConfig = true; });
    grid->addWidget(ManProgBox, 1, 0, 1, 2);
    SearchModeLabel = new QLabel(ElementBox);
    SearchModeLabel->setObjectName("SearchModeLabel");
    SearchCombo = new QComboBox(ElementBox);
    SearchCombo->setObjectName("SearchCombo");
    SearchModeLabel->setBuddy(SearchCombo);
    connect(SearchCombo, &QComboBox::activated, this, [this] { ChangeConfig = true; });
    grid->addWidget(SearchModeLabel, 2, 0);
    grid->addWidget(SearchCombo, 2, 1);
    return ElementBox;
}

QGroupBox* TDyadSetupForm::BuildRetrGroup() {
    RetrGroup = new QGroupBox(this);
    RetrGroup->setObjectName("RetrGroup");
    auto* grid = new QGridLayout(RetrGroup);
    RetrActiveBox = new QCheckBox(RetrGroup);
    RetrActiveBox->setObjectName("RetrActiveBox");
    connect(RetrActiveBox, &QCheckBox::clicked, this, &TDyadSetupForm::RetrChange);
    RetrAutoBox = new QCheckBox(RetrGroup);
    RetrAutoBox->setObjectName("RetrAutoBox");
    connect(RetrAutoBox, &QCheckBox::clicked, this, &TDyadSetupForm::RetrAutoBoxClick);
    grid->addWidget(RetrActiveBox, 0, 0, 1, 2);
    grid->addWidget(RetrAutoBox, 1, 0, 1, 2);
    RetrGroupLabel = new QLabel(RetrGroup);
    RetrGroupLabel->setObjectName("RetrGroupLabel");
    RetrGroupEdit = new QSpinBox(RetrGroup);
    RetrGroupEdit->setObjectName("RetrGroupEdit");
    RetrGroupEdit->setRange(kRetrGroupMin, kRetrGroupMax);
    RetrGroupLabel->setBuddy(RetrGroupEdit);
    // valueChanged is raised by setValue too, so ShowRetr reaches RetrChange from here whenever
    // the number differs.
    connect(RetrGroupEdit, &QSpinBox::valueChanged, this, &TDyadSetupForm::RetrChange);
    grid->addWidget(RetrGroupLabel, 2, 0);
    grid->addWidget(RetrGroupEdit, 2, 1);
    RetrRadios = new QButtonGroup(this);
    auto* radios = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(RetrGroup);
        r->setObjectName(QString("RetrI%1Radio").arg(i + 1));
        // The button id is the repeater number 0 to 2, which SelectedRepeater returns and which
        // indexes kRetrIds.
        RetrRadios->addButton(r, i);
        radios->addWidget(r);
        RetrRadio[static_cast<size_t>(i)] = r;
    }
    connect(RetrRadios, &QButtonGroup::idClicked, this, &TDyadSetupForm::RetrChange);
    grid->addLayout(radios, 3, 0, 1, 2);
    return RetrGroup;
}

void TDyadSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TDyadSetupForm::FormShow() {
    FillTexts();
    LimitLabelEdit(*LabelEdit0, *Prvek, -1);
    LabelEdit0->setText(Q(Prvek->Nazev(-1, false, false, false)));
    LoadPicture();
    // While this count is above zero, CurReleBoxClick returns without queueing a switch. Each
    // raise needs its matching lowering, or the state boxes would stop working.
    ++StateInit;
    for (int32_t i = 0; i < kObjects; ++i) FillObject(i);
    --StateInit;
    const TBaseSetup base = ReadBaseSetup(Prvek->MemBase);
    ManProgBox->setChecked(base.Mode.ManualProg);
    ShowSearchIndex(*SearchCombo, base.Mode.SearchItem);
    RetrActiveBox->setChecked(base.RetrActive);
    FillRepeater();
    // Filling raises flags through textChanged and valueChanged. Clearing them last makes them
    // stand for later edits alone; cleared earlier, an untouched dialog would rewrite its data on
    // OK.
    ChangeLabels = false;
    ChangeConfig = false;
    ChangeObjConfig = false;
    if (Online) {
        StateBoxClick();
    } else {
        for (const TObjectControls& c : Obj) c.CurReleBox->setEnabled(false);
    }
}

void TDyadSetupForm::FillTexts() {
    std::string caption = Prvek->Nazev(255, false, false, false);
    // A device type without an info text still gets a caption.
    if (caption.empty()) caption = Prvek->Nazev(63, false, false, false);
    setWindowTitle(Q(caption));
    for (int32_t i = 0; i < kObjects; ++i) {
        const TObjectControls& c = Obj[static_cast<size_t>(i)];
        c.Group->setTitle(Q(LngText(Lng(), kGroupKeys[i])));
        c.Group->findChild<QLabel*>("Label" + QString::number(i + 1))->setText(Q(LngText(Lng(), "Config/Label")));
        c.CurReleBox->setText(Q(LngText(Lng(), "Config/State")));
        c.TxBox->setText(Q(LngText(Lng(), "Config/TxBox")));
        if (c.AckBox) c.AckBox->setText(Q(LngText(Lng(), "Config/Ack")));
        if (c.RepeatBox) c.RepeatBox->setText(Q(LngText(Lng(), "Config/Repeat")));
        if (c.PwrOnBox) c.PwrOnBox->setText(Q(LngText(Lng(), "Config/PwrOnBox")));
    }
    ElementBox->setTitle(Q(LngText(Lng(), "Config/Element")));
    ElementLabel->setText(Q(LngText(Lng(), "Config/Label")));
    ManProgBox->setText(Q(LngText(Lng(), "Config/ManualProg")));
    SearchModeLabel->setText(Q(LngText(Lng(), "Config/SearchMode")));
    FillSearchModeCombo(*SearchCombo, kSearchItems, Lng());
    RetrGroup->setTitle(Q(LngText(Lng(), "RetrSens/RetrDeviceSetup")));
    RetrActiveBox->setText(Q(LngText(Lng(), "RetrSens/Active")));
    RetrAutoBox->setText(Q(LngText(Lng(), "RetrSens/Factory")));
    RetrGroupLabel->setText(Q(LngText(Lng(), "RetrSens/Group")));
    for (int i = 0; i < 3; ++i)
        RetrRadio[static_cast<size_t>(i)]->setText(Q(LngText(Lng(), "RetrSens/Retr" + std::to_string(i + 1))));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Q(LngText(Lng(), "Buttons/OK")));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Q(LngText(Lng(), "Buttons/Cancel")));
    PlaceButton->setText(Q(LngText(Lng(), "Buttons/Place")));
}

void TDyadSetupForm::FillObject(int32_t index) {
    const TObjectControls& c = Obj[static_cast<size_t>(index)];
    TTOLKObject* o = Prvek->ObjectOfIndex(index);
    // A missing object greys its whole group, and OKButtonClick passes over it as well.
    if (!o) {
        c.Group->setEnabled(false);
        return;
    }
    LimitLabelEdit(*c.LabelEdit, *Prvek, index);
    c.LabelEdit->setText(Q(Prvek->Nazev(index, false, false, false)));
    ShowObjectState(*o);
    const auto bit = [o](uint8_t mask) { return o->GetCfgValue(1, 1, mask, 0) != 0; };
    c.TxBox->setChecked(bit(kObjCfgSendState));
    if (c.AckBox) c.AckBox->setChecked(bit(kObjCfgAck));
    if (c.RepeatBox) c.RepeatBox->setChecked(bit(kObjCfgRepeat));
    if (c.PwrOnBox) c.PwrOnBox->setChecked(bit(kObjCfgKeepOutput));
}

// No stored setting means automatic, with values derived from the device ID. These also become the
// remembered manual setting, so the first unticking of Auto starts from what was on show.
void TDyadSetupForm::FillRepeater() {
    const std::optional<TRetrSetting> stored = ReadBaseSetup(Prvek->MemBase).Retr;
    const TRetrSetting shown = stored ? *stored : AutoRetrSetting(Prvek->ID);
    RetrAutoBox->setChecked(!stored);
    EnableRetrControls(stored.has_value());
    ShowRetr(shown.Group, shown.Repeater);
    // Has to follow ShowRetr: with the controls enabled, a changed number runs RetrChange while
    // the old radio is still checked, which leaves RetrID behind. For a stored repeater 2 this
    // sets RetrID to 4.
    RetrGroupID = shown.Group;
    RetrID = kRetrIds[shown.Repeater];
}

// A missing or unreadable picture is no error; the label then stays blank at its fixed size and
// the layout does not shift.
void TDyadSetupForm::LoadPicture() {
    const QString file = Q(TUniSensGrafika::GetDefImgFile(Prvek->ID, false, 0));
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QImage image = ReadPictureFile(file);
    if (image.isNull()) return;
    Relay1Image->setPixmap(
        QPixmap::fromImage(image).scaled(Relay1Image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TDyadSetupForm::ShowObjectState(TTOLKObject& object) {
    // Obj has kObjects entries, so an object numbered outside 0 to 3 is passed over.
    if (object.Index < 0 || object.Index >= kObjects) return;
    Obj[static_cast<size_t>(object.Index)].CurReleBox->setChecked(ObjectIsOn(object));
}

void TDyadSetupForm::ShowRetr(int32_t group, int32_t repeater) {
    RetrGroupEdit->setValue(group);
    RetrRadio[static_cast<size_t>(std::clamp(repeater, 0, 2))]->setChecked(true);
}

// The enabled state also serves as data: RetrChange takes a disabled group edit to mean that
// automatic values are on show.
void TDyadSetupForm::EnableRetrControls(bool enabled) {
    RetrGroupLabel->setEnabled(enabled);
    RetrGroupEdit->setEnabled(enabled);
    for (QRadioButton* r : RetrRadio) r->setEnabled(enabled);
}

// checkedId() is -1 while no radio is checked; max turns that into 0, so the result can be used as
// an index.
int32_t TDyadSetupForm::SelectedRepeater() const { return std::max(RetrRadios->checkedId(), 0); }

void TDyadSetupForm::StateBoxClick() {
    RequestObjectStates(*Prvek);
    ObjReadTimer->start();
}

void TDyadSetupForm::ObjReadTimerTimer() {
    ++StateInit;
    // A false result leaves the timer running, so the states are looked at again 100 ms later.
    const bool allRead = FollowObjectStates(*Prvek, [this](TTOLKObject& o) { ShowObjectState(o); });
    --StateInit;
    if (allRead) ObjReadTimer->stop();
}

void TDyadSetupForm::CurReleBoxClick(int32_t index) {
    if (StateInit != 0) return;
    TTOLKObject* o = Prvek->ObjectOfIndex(index);
    if (!o) return;
    // Qt has already toggled the box when clicked arrives, so isChecked() is the wanted new state.
    // The timer may have stopped after an earlier full read and is started again to follow the
    // outcome.
    QueueObjectSwitch(*o, Obj[static_cast<size_t>(index)].CurReleBox->isChecked());
    ObjReadTimer->start();
}

void TDyadSetupForm::RetrAutoBoxClick() {
    // The controls are disabled before the automatic values go in, so those are never
    // remembered as the manual setting.
    if (RetrAutoBox->isChecked()) {
        EnableRetrControls(false);
        const TRetrSetting automatic = AutoRetrSetting(Prvek->ID);
        ShowRetr(automatic.Group, automatic.Repeater);
    } else {
        // The remembered pair is shown while the edit is still disabled, so the valueChanged it
        // raises cannot overwrite RetrID from the radio left by the automatic setting. A RetrID of
        // 4 selects repeater 2, the third radio.
        const int32_t group = RetrGroupID;
        const int32_t repeater = RepeaterOfRetrId(RetrID);
        ShowRetr(group, repeater);
        EnableRetrControls(true);
    }
    ChangeConfig = true;
}

void TDyadSetupForm::RetrChange() {
    ChangeConfig = true;
    if (!RetrGroupEdit->isEnabled()) return;
    RetrGroupID = RetrGroupEdit->value();
    RetrID = kRetrIds[SelectedRepeater()];
}

void TDyadSetupForm::OKButtonClick() {
    // Comes before the first write, so a refusal leaves the dialog open and the element untouched.
    if (RefuseKeptSpinValue(*this)) return;
    if (ChangeLabels) {
        // Index -1 addresses the device's own label, 0 to 3 those of its objects.
        Prvek->NastavNazev(-1, LabelEdit0->text().toStdString());
        for (int32_t i = 0; i < kObjects; ++i)
            if (Prvek->ObjectOfIndex(i))
                Prvek->NastavNazev(i, Obj[static_cast<size_t>(i)].LabelEdit->text().toStdString());
    }
    if (ChangeObjConfig) {
        for (int32_t i = 0; i < kObjects; ++i) {
            TTOLKObject* o = Prvek->ObjectOfIndex(i);
            // The flags are in byte 1, so an object whose image is shorter than two bytes is
            // skipped.
            if (!o || o->MemConfig.size() < 2) continue;
            const TObjectControls& c = Obj[static_cast<size_t>(i)];
            uint8_t& cfg = o->MemConfig[1];
            // Changes the mask's bits and keeps the rest: from 0x05 with mask 0x04, an unticked
            // box gives 0x01 and a ticked one 0x05. A null box, for a flag this kind of object
            // lacks, changes nothing.
            const auto put = [&cfg](const QCheckBox* box, uint8_t mask) {
                if (!box) return;
                cfg = static_cast<uint8_t>(box->isChecked() ? cfg | mask : cfg & ~mask);
            };
            put(c.TxBox, kObjCfgSendState);
            put(c.AckBox, kObjCfgAck);
            put(c.RepeatBox, kObjCfgRepeat);
            put(c.PwrOnBox, kObjCfgKeepOutput);
            // ChangeObjConfig is one flag for all four objects, so this marks even those whose
            // byte came out the same.
            o->MemConfigState = msChange;
        }
    }
    if (ChangeConfig) {
        // Stays empty while Auto is ticked, which is the form FillRepeater reads as automatic.
        std::optional<TRetrSetting> retr;
        if (!RetrAutoBox->isChecked()) retr = TRetrSetting{RetrGroupEdit->value(), SelectedRepeater()};
        WriteBaseSetup(Prvek->MemBase, ManProgBox->isChecked(), ShownSearchIndex(*SearchCombo, -1), RetrActiveBox->isChecked(),
                       retr);
    }
    Prvek->ZmenaZobrazeni = true;
    accept();
}

const LanguageDocument* TDyadSetupForm::Lng() const { return Prvek->lngSoubor; }

int32_t OpenDyadSetup(TTOLKElement& element, bool online) {
    TDyadSetupForm form(QApplication::activeWindow(), element, online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
