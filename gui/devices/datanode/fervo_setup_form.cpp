/*
 * Shows and edits the settings of one element in a modal dialog, with a table of its current
 * states. The controls are built in the constructor, but the model is loaded and the controls
 * filled just before the first show. From then on handlers pass each edit to the model at once,
 * and OK has the model write the result. Setting a control from code fires the same signals as the
 * user does, so filling_ and NowUpdate mute the handlers meanwhile. With the device online, a
 * timer copies the states held by the element's objects into the table.
 */
#include "gui/devices/datanode/fervo_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/object.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "gui/common/device_picture.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/setup/retr_choice_model.h"
#include "gui/setup/search_mode_combo.h"

namespace {

constexpr int kObjReadMs = 100;
// Side of the fixed square that holds the device picture, in pixels.
constexpr int kPictureSide = 128;
constexpr int kBarWidth = 240;
// Column 0 holds the row's name and is written once; this one is rewritten by the timer.
constexpr int kValueColumn = 1;
// The firmware variant of the picture is base byte 13.
constexpr int32_t kVariantByte = 13;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// FormShow and ShowParams walk this list, so a bar left out of it would get neither its range nor
// its position.
constexpr TFervoBar kAllBars[] = {TFervoBar::OfflineTime, TFervoBar::FloorLimit,     TFervoBar::OfflineTemp,
                                  TFervoBar::Hysteresis,  TFervoBar::Load,           TFervoBar::FloorErrPeriod,
                                  TFervoBar::DutyCycle};

// Gives each slider its object name, by which it can be found among the dialog's children.
const char* BarName(TFervoBar bar) {
    switch (bar) {
    case TFervoBar::OfflineTime: return "RegOfflineTimeBar";
    case TFervoBar::FloorLimit: return "RegFloorLimitBar";
    case TFervoBar::OfflineTemp: return "RegOfflineTempBar";
    case TFervoBar::Hysteresis: return "RegHysteresisBar";
    case TFervoBar::Load: return "RegLoadBar";
    case TFervoBar::FloorErrPeriod: return "RegFloorErrTrackBar";
    case TFervoBar::DutyCycle: return "RegDutyCycleTrackBar";
    }
    // Reached only by a value that has no case above.
    return "";
}

}  // namespace

// The model keeps a pointer to the element, so the element must outlive the dialog. Nothing is
// read from it yet: the controls stay without texts and values until FormShow.
TFervoSetupForm::TFervoSetupForm(QWidget* parent, TTOLKElement& element, bool online) : QDialog(parent) {
    setObjectName(QStringLiteral("TFervoSetupForm"));
    setModal(true);
    model.Prvek = &element;
    model.Online = online;
    BuildControls();
}

TFervoSetupForm::~TFervoSetupForm() {
    // The child controls are deleted by the QWidget base destructor, when model and the other
    // members of this class are already gone. A tick or text change arriving then would run a
    // handler on a dead model.
    ObjReadTimer->stop();
    // Nothing may reach the handlers while the controls go.
    LabelEdit0->disconnect(this);
}

// Needs Prvek, which the constructor sets before the first call.
const LanguageDocument* TFervoSetupForm::Lng() const { return model.Prvek->lngSoubor; }

void TFervoSetupForm::BuildControls() {
    auto* root = new QVBoxLayout(this);
    // Never smaller than the texts need.
    root->setSizeConstraint(QLayout::SetMinimumSize);
    auto* top = new QHBoxLayout();
    top->addWidget(BuildElementColumn());
    top->addWidget(BuildParamPanel(), 1);
    root->addLayout(top);
    root->addWidget(BuildStateGroup(), 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    root->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TFervoSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Created stopped. ControlReadStateButtonClick and StateBoxClick start it, once the model has
    // accepted a request.
    ObjReadTimer = new QTimer(this);
    ObjReadTimer->setInterval(kObjReadMs);
    connect(ObjReadTimer, &QTimer::timeout, this, &TFervoSetupForm::ObjReadTimerTimer);
}

QWidget* TFervoSetupForm::BuildElementColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    DeviceImage = new QLabel(column);
    DeviceImage->setFixedSize(kPictureSide, kPictureSide);
    DeviceImage->setAlignment(Qt::AlignCenter);
    layout->addWidget(DeviceImage, 0, Qt::AlignHCenter);

    ElementBox = new QGroupBox(column);
    auto* element = new QVBoxLayout(ElementBox);
    ElementLabel = new QLabel(ElementBox);
    LabelEdit0 = new QLineEdit(ElementBox);
    LabelEdit0->setObjectName(QStringLiteral("LabelEdit0"));
    LimitLabelEdit(*LabelEdit0, kLabelRoom);
    ElementLabel->setBuddy(LabelEdit0);
    element->addWidget(ElementLabel);
    element->addWidget(LabelEdit0);
    layout->addWidget(ElementBox);
    // textChanged also fires for setText, so without the test showing the label would count as an
    // edit of it.
    connect(LabelEdit0, &QLineEdit::textChanged, this, [this] {
        if (!filling_) model.LabelEditChange(LabelEdit0->text().toStdString());
    });

    ManualBox = new QGroupBox(column);
    auto* manual = new QVBoxLayout(ManualBox);
    ManProgBox = new QCheckBox(ManualBox);
    ManProgBox->setObjectName(QStringLiteral("ManProgBox"));
    ManControlBox = new QCheckBox(ManualBox);
    ManControlBox->setObjectName(QStringLiteral("ManControlBox"));
    manual->addWidget(ManProgBox);
    manual->addWidget(ManControlBox);
    layout->addWidget(ManualBox);

    SearchBox = new QGroupBox(column);
    auto* search = new QVBoxLayout(SearchBox);
    SearchModeLabel = new QLabel(SearchBox);
    SearchCombo = new QComboBox(SearchBox);
    SearchCombo->setObjectName(QStringLiteral("SearchCombo"));
    SearchModeLabel->setBuddy(SearchCombo);
    search->addWidget(SearchModeLabel);
    search->addWidget(SearchCombo);
    layout->addWidget(SearchBox);
    // toggled also fires when code sets a box, which is why CfgBoxClick tests filling_. The
    // combo's activated signal comes only from a choice by the user.
    for (QCheckBox* box : {ManProgBox, ManControlBox}) connect(box, &QCheckBox::toggled, this, [this] { CfgBoxClick(); });
    connect(SearchCombo, &QComboBox::activated, this, [this] { CfgBoxClick(); });

    RetrGroup = new QGroupBox(column);
    auto* retr = new QVBoxLayout(RetrGroup);
    RetrActiveBox = new QCheckBox(RetrGroup);
    RetrActiveBox->setObjectName(QStringLiteral("RetrActiveBox"));
    RetrGroupCombo = new QComboBox(RetrGroup);
    RetrGroupCombo->setObjectName(QStringLiteral("RetrGroupCombo"));
    // One model over the whole list: thousands of entries without adding them one by one.
    retrModel_ = new TRetrChoiceModel(model.Retr, this);
    // The model is set before the combo is connected below, so the index change this may cause
    // does not reach the handler.
    RetrGroupCombo->setModel(retrModel_);
    RetrGroupCombo->setMaxVisibleItems(20);
    retr->addWidget(RetrActiveBox);
    retr->addWidget(RetrGroupCombo);
    layout->addWidget(RetrGroup);
    // The box and the list share one handler; the sender tells the model which of them was
    // changed.
    connect(RetrActiveBox, &QCheckBox::toggled, this, [this] { RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox); });
    connect(RetrGroupCombo, &QComboBox::currentIndexChanged, this,
            [this] { RetrActiveBoxClick(TRetrChoice::Sender::List); });
    layout->addStretch(1);
    return column;
}

// Builds one slider with its value label and files both under the bar's enum value, where Bar and
// BarLabel look them up. The group is not put in a layout here; the caller does that and so
// decides the order.
QGroupBox* TFervoSetupForm::BuildBarGroup(TFervoBar bar, QWidget* parent) {
    auto* group = new QGroupBox(parent);
    auto* row = new QHBoxLayout(group);
    auto* slider = new QSlider(Qt::Horizontal, group);
    slider->setObjectName(QString::fromLatin1(BarName(bar)));
    slider->setMinimumWidth(kBarWidth);
    row->addWidget(slider, 1);
    bars_[static_cast<size_t>(bar)] = slider;
    // The period bar gets no label of its own, so ShowParams has to expect a null label.
    if (bar != TFervoBar::FloorErrPeriod) {
        auto* label = new QLabel(group);
        // Room for a long value is kept from the start, so the slider does not change width as the
        // text goes from, say, one digit to two.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-00.00 \u00B0C")));
        row->addWidget(label);
        barLabels_[static_cast<size_t>(bar)] = label;
    }
    // setRange and setValue fire this signal too; RegParamBarChange drops those calls while
    // NowUpdate is set.
    connect(slider, &QSlider::valueChanged, this, [this, bar] { RegParamBarChange(bar); });
    return group;
}

QWidget* TFervoSetupForm::BuildParamPanel() {
    ParamPanel = new QWidget(this);
    auto* layout = new QVBoxLayout(ParamPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    PwrOnRele1 = new QCheckBox(ParamPanel);
    PwrOnRele1->setObjectName(QStringLiteral("PwrOnRele1"));
    layout->addWidget(PwrOnRele1);
    // Same guard as for the label: ShowElementBox sets this box from the model, and that must not
    // come back as an edit.
    connect(PwrOnRele1, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) model.ObjCfgBoxClick(on);
    });
    RegFloorLimitGroup = BuildBarGroup(TFervoBar::FloorLimit, ParamPanel);
    RegOfflineTempGroup = BuildBarGroup(TFervoBar::OfflineTemp, ParamPanel);
    RegHysteresisGroup = BuildBarGroup(TFervoBar::Hysteresis, ParamPanel);
    RegOfflineTimeGroup = BuildBarGroup(TFervoBar::OfflineTime, ParamPanel);
    // The fallback heating: the period bar, then the duty bar with its label; the group's own
    // label says what the two give together.
    RegFloorErrGroup = new QGroupBox(ParamPanel);
    auto* fallback = new QVBoxLayout(RegFloorErrGroup);
    RegFloorErrLabel = new QLabel(RegFloorErrGroup);
    RegFloorErrLabel->setWordWrap(true);
    fallback->addWidget(RegFloorErrLabel);
    QGroupBox* period = BuildBarGroup(TFervoBar::FloorErrPeriod, RegFloorErrGroup);
    QGroupBox* duty = BuildBarGroup(TFervoBar::DutyCycle, RegFloorErrGroup);
    for (QGroupBox* inner : {period, duty}) {
        inner->setFlat(true);
        fallback->addWidget(inner);
    }
    RegLoadGroup = BuildBarGroup(TFervoBar::Load, ParamPanel);
    // The order on screen comes from this list and not from the order in which the groups were
    // built.
    for (QGroupBox* g : {RegFloorLimitGroup, RegOfflineTempGroup, RegHysteresisGroup, RegOfflineTimeGroup,
                         RegFloorErrGroup, RegLoadGroup})
        layout->addWidget(g);
    layout->addStretch(1);
    return ParamPanel;
}

QWidget* TFervoSetupForm::BuildStateGroup() {
    StateGroup = new QGroupBox(this);
    StateGroup->setObjectName(QStringLiteral("StateBox"));
    auto* layout = new QVBoxLayout(StateGroup);
    // Starts without rows, because which rows there are depends on the model and is known only in
    // FormShow.
    StateList = new QTableWidget(0, 2, StateGroup);
    StateList->setObjectName(QStringLiteral("StateList"));
    StateList->horizontalHeader()->setVisible(false);
    StateList->verticalHeader()->setVisible(false);
    StateList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StateList->setSelectionMode(QAbstractItemView::NoSelection);
    StateList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    StateList->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(StateList, 1);
    auto* buttons = new QHBoxLayout();
    ControlReadStateButton = new QPushButton(StateGroup);
    ControlReadStateButton->setObjectName(QStringLiteral("ControlReadStateButton"));
    ControlOnButton = new QPushButton(StateGroup);
    ControlOnButton->setObjectName(QStringLiteral("ControlOnButton"));
    ControlOffButton = new QPushButton(StateGroup);
    ControlOffButton->setObjectName(QStringLiteral("ControlOffButton"));
    for (QPushButton* b : {ControlReadStateButton, ControlOnButton, ControlOffButton}) {
        // Push buttons in a dialog are auto-default, so Enter could otherwise press one of these
        // while it has the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    DebugLabel = new QLabel(StateGroup);
    DebugLabel->setObjectName(QStringLiteral("DebugLabel"));
    layout->addWidget(DebugLabel);
    using C = TFervoSetupModel::TControl;
    connect(ControlReadStateButton, &QPushButton::clicked, this, [this] { ControlReadStateButtonClick(C::Read); });
    connect(ControlOnButton, &QPushButton::clicked, this, [this] { ControlReadStateButtonClick(C::On); });
    connect(ControlOffButton, &QPushButton::clicked, this, [this] { ControlReadStateButtonClick(C::Off); });
    return StateGroup;
}

// Both show and exec come through here. Hiding the dialog and showing it again does not load the
// model a second time, so edits made so far stay.
void TFervoSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// Runs once, in a fixed order: load the model, set texts and ranges, choose what is visible, fill
// the values, then clear the change flags and start reading. The later steps depend on the earlier
// ones.
void TFervoSetupForm::FormShow() {
    TTOLKElement& e = *model.Prvek;
    // First of all, because the texts, bar ranges, visible groups and state rows below depend on
    // the flags the model takes from the element.
    model.Load(e, model.Online);
    FillTexts();
    DebugLabel->setVisible(model.DebugMode);

    // setRange moves a value lying outside the new range and reports it. A slider at 0 given a
    // minimum of 5 jumps to 5, which would otherwise be taken as an edit.
    NowUpdate = true;
    for (const TFervoBar bar : kAllBars) {
        // The ranges must be in place before ShowParams sets the positions. A new slider runs from
        // 0 to 99, so a position of 150 would be cut to 99.
        const TFervoBarRange range = FervoBarRange(bar, model.DebugMode);
        Bar(bar)->setRange(range.min, range.max);
    }
    NowUpdate = false;
    // What the device shows depends on its generation and firmware; the debug mode shows the load.
    RegOfflineTempGroup->setVisible(model.FervoTFOffline);
    RegFloorErrGroup->setVisible(model.FervoLight);
    RegLoadGroup->setVisible(model.DebugMode);

    FillStateRows();
    for (QPushButton* b : {ControlReadStateButton, ControlOnButton, ControlOffButton}) b->setEnabled(model.Online);
    StateList->setEnabled(model.Online);
    LoadPicture();
    // These device families have no manual control; the box stays hidden for every device.
    ManControlBox->hide();

    // The title shows the low 24 bits of the ID as six hex digits: 0x12345678 gives 345678.
    setWindowTitle(Q(LngText(Lng(), "Config/Setting")) + " - " + Q(e.Nazev(63, false, false, false)) + " (ID:" +
                   Q(IntToHexStrAnsi(static_cast<uint32_t>(e.ID) & 0xFFFFFF, 6)) + ")");
    ShowElementBox();
    ++StateInit;
    ShowParams();
    --StateInit;
    // Cleared after the controls are filled, so that from here on the flags stand for changes made
    // by the user and not for anything filling has set.
    model.ChangeLabels = model.ChangeConfig = model.ChangeObjConfig = false;

    // The first read is asked for without a click, so the table begins to fill as the dialog
    // opens.
    if (model.Online) {
        StateBoxClick();
    } else {
        // Nothing can be read or switched without the device.
        StateGroup->setEnabled(false);
    }
    // Last, when the texts are set and the unused groups hidden, so the size fits what is really
    // shown.
    adjustSize();
}

// Needs the loaded model, since one of the titles depends on the device, and the built controls.
void TFervoSetupForm::FillTexts() {
    const auto L = [this](const char* key) { return Q(LngText(Lng(), key)); };
    OKButton->setText(L("Buttons/OK"));
    CancelButton->setText(L("Buttons/Cancel"));
    ElementBox->setTitle(L("Config/Element"));
    ElementLabel->setText(L("Config/Label"));
    ManualBox->setTitle(L("Config/ManualBox"));
    ManProgBox->setText(L("Config/ManualProg"));
    ManControlBox->setText(L("Config/ManualControl"));
    SearchBox->setTitle(L("Config/SearchBox"));
    SearchModeLabel->setText(L("Config/SearchMode"));
    SearchCombo->setToolTip(L("Config/SearchMode"));
    // Fills the choices only; ShowElementBox picks the current one afterwards. Changes made by
    // code do not fire activated, so no guard is needed.
    FillSearchModeCombo(*SearchCombo, TFervoSetupModel::kSearchModes, Lng());
    RetrGroup->setTitle(L("RetrSens/RetrDeviceSetup"));
    RetrActiveBox->setText(L("RetrSens/Active"));
    RetrGroupCombo->setToolTip(L("RetrSens/Group"));
    RegLoadGroup->setTitle(L("FERVO/Info/Load"));
    RegFloorLimitGroup->setTitle(L("FERVO/Info/FloorProtectLimit"));
    RegOfflineTimeGroup->setTitle(L("FERVO/Info/OfflineTime"));
    RegHysteresisGroup->setTitle(L("FERVO/Config/Hysteresis"));
    RegFloorErrGroup->setTitle(L("FERVO/Config/FloorFailureBehavior"));
    RegOfflineTempGroup->setTitle(model.FervoTFOffline ? L("FERVO/Info/FloorProtectLimitOffline")
                                                       : L("FERVO/Info/OfflineWantedTemp"));
    StateGroup->setTitle(L("Config/StateBox"));
    ControlReadStateButton->setText(L("Base/State/ReadBtn"));
    ControlReadStateButton->setToolTip(L("Base/State/ReadBtnHint"));
    ControlOnButton->setText(L("FERVO/Control/On"));
    ControlOffButton->setText(L("FERVO/Control/Off"));
    PwrOnRele1->setText(L("Config/PwrOnBox") + " - " + Q(model.Prvek->Nazev(0, false, false, false)));
}

// rows_ records which state stands in which table row, and StateRowOf searches it. Both must
// change together, or the timer would write values beside the wrong names.
void TFervoSetupForm::FillStateRows() {
    rows_ = FervoStateRows(model.FervoLight);
    StateList->setRowCount(static_cast<int>(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int row = static_cast<int>(i);
        StateList->setItem(row, 0, new QTableWidgetItem(Q(LngText(Lng(), FervoStateRowKey(rows_[i])))));
        // The question mark stands until the timer writes a value for this row.
        StateList->setItem(row, kValueColumn, new QTableWidgetItem(QStringLiteral("?")));
    }
    StateList->resizeColumnToContents(0);
    // The list is as tall as its rows: nothing to scroll.
    const int height = StateList->verticalHeader()->length() + 2 * StateList->frameWidth();
    StateList->setMinimumHeight(height);
    StateList->setMaximumHeight(height);
}

// Gives -1 for a state that this device's table does not have; SetCell ignores such a row, so
// callers need not test for it.
int TFervoSetupForm::StateRowOf(TFervoStateRow row) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == row) return static_cast<int>(i);
    return -1;
}

void TFervoSetupForm::LoadPicture() {
    const TTOLKElement& e = *model.Prvek;
    // Byte 13 exists only from a count of 14 bytes up; a shorter base memory gives variant 0.
    const int32_t variant = e.MemBase.ByteCount() > kVariantByte ? e.MemBase.Mem[kVariantByte] : 0;
    ShowDevicePicture(*DeviceImage, Q(TUniSensGrafika::GetDefImgFile(e.ID, false, variant)));
}

void TFervoSetupForm::ShowElementBox() {
    // Covers the label, the boxes and the combo until they all show the model's values, so none of
    // these settings returns to the model as an edit.
    filling_ = true;
    LimitLabelEdit(*LabelEdit0, *model.Prvek, -1);
    LabelEdit0->setText(Q(model.Label));
    ManProgBox->setChecked(model.ManProg);
    ManControlBox->setChecked(model.ManControl);
    ShowSearchIndex(*SearchCombo, model.SearchIndex);
    const std::optional<bool> pwrOn = model.NastaveniObjFervo.PwrOn();
    // Three cases: on, off, or no such setting. The last shows as an unchecked box that is also
    // disabled.
    PwrOnRele1->setChecked(pwrOn.value_or(false));
    // A relay whose configuration has no byte 1 has nothing to keep.
    PwrOnRele1->setEnabled(pwrOn.has_value());
    filling_ = false;
    // Must follow the reset of filling_, since RetrActiveBoxClick returns at once while it is set.
    // The sender None marks a call that no control caused.
    RetrActiveBoxClick(TRetrChoice::Sender::None);
}

// The three settings go to the model together, whichever of them was changed.
void TFervoSetupForm::CfgBoxClick() {
    if (filling_) return;
    model.CfgBoxClick(ManProgBox->isChecked(), ManControlBox->isChecked(), ShownSearchIndex(*SearchCombo, model.SearchIndex));
}

// A round trip: the state of both controls goes to the model, which answers with the view they
// should now show.
void TFervoSetupForm::RetrActiveBoxClick(TRetrChoice::Sender sender) {
    if (filling_) return;
    const TRetrChoice::View view =
        model.RetrActiveBoxClick(sender, RetrActiveBox->isChecked(), RetrGroupCombo->currentIndex());
    // Showing the view may toggle the box or move the list, and each of these would call this
    // method again.
    filling_ = true;
    ShowRetrChoiceView(*retrModel_, model.Retr, view, *RetrActiveBox, *RetrGroupCombo);
    filling_ = false;
}

// Takes the positions and texts from the model's parameters and not from the sliders, so what is
// shown is what the model really holds.
void TFervoSetupForm::ShowParams() {
    NowUpdate = true;
    const TFervoRegParams& p = model.NastaveniObjFervo;
    for (const TFervoBar bar : kAllBars) {
        const std::optional<int32_t> position = p.Position(bar, model.DebugMode);
        // A bar whose bytes the configuration does not hold has nothing to set.
        Bar(bar)->setEnabled(position.has_value());
        // A bar without a position keeps its old value; it is disabled, so the user cannot move
        // it.
        if (position) Bar(bar)->setValue(*position);
        if (QLabel* label = BarLabel(bar)) label->setText(Q(FervoBarText(bar, p)));
    }
    RegFloorErrLabel->setText(Q(FervoFallbackText(Lng(), p)));
    NowUpdate = false;
}

void TFervoSetupForm::RegParamBarChange(TFervoBar bar) {
    // ShowParams sets the sliders, each change of which lands here; without this return the two
    // methods would call each other.
    if (NowUpdate) return;
    // When the model reports a change the whole panel is refreshed, not just the moved bar, so the
    // combined fallback text follows both the period and the duty bar.
    if (model.RegParamBarChange(bar, Bar(bar)->value())) ShowParams();
}

void TFervoSetupForm::ControlReadStateButtonClick(TFervoSetupModel::TControl control) {
    // The timer starts only if the model took the request. It is not stopped after a first answer
    // but keeps running until the destructor, so later changes of state show as well.
    if (model.ControlClick(control)) ObjReadTimer->start();
}

// The read made on opening, with the same rule for the timer as a click on one of the buttons.
void TFervoSetupForm::StateBoxClick() {
    if (model.StateBoxClick()) ObjReadTimer->start();
}

void TFervoSetupForm::SetCell(int row, const QString& text) {
    // A negative row means the state is not in the table; it is dropped without a lookup.
    QTableWidgetItem* item = row < 0 ? nullptr : StateList->item(row, kValueColumn);
    // Rewritten only when it changes: the list does not flicker at every tick.
    if (item && item->text() != text) item->setText(text);
}

// Walks the element's chain of objects. The relay supplies the debug text and two rows, another
// object at most one row, and an object that matches no row is passed over.
void TFervoSetupForm::ObjReadTimerTimer() {
    ++StateInit;
    TTOLKElement& e = *model.Prvek;
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        if (o == model.Relay()) {
            const std::optional<uint8_t> state = FervoRegState(*o);
            // Without a state the debug label keeps its last text, while the two relay rows below
            // are still updated with the empty state.
            if (state) {
                const QString debug = Q(FervoRegStateText(*state));
                if (DebugLabel->text() != debug) DebugLabel->setText(debug);
            }
            // Both the required and the actual relay state are taken from the same value.
            for (const TFervoStateRow row : {TFervoStateRow::RequiredRelay, TFervoStateRow::ActualRelay})
                SetCell(StateRowOf(row), Q(FervoRelayRowText(Lng(), row, state)));
        } else if (const std::optional<TFervoStateRow> row = FervoSensorRow(e, *o, model.FervoLight)) {
            SetCell(StateRowOf(*row), Q(FervoSensorRowText(Lng(), *row, *o)));
        }
    }
    --StateInit;
}

// Nothing is collected from the controls here, because the handlers have already given each edit
// to the model. Cancel only rejects, so the model's Write is not called.
void TFervoSetupForm::OKButtonClick() {
    model.Write();
    accept();
}

// Blocks until the dialog closes, and the form is gone when this returns. Anything but OK, Esc and
// the window's close button included, gives mrCancel.
int32_t OpenFervoSetup(TTOLKElement& element, bool online) {
    TFervoSetupForm form(QApplication::activeWindow(), element, online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterFervoSetupForm(TSettingsDialogRegistry& registry) {
    // The object index is ignored: whichever object the request names, the dialog opens for the
    // whole element.
    registry.Register(ectFervo, [](TTOLKElement& element, bool online, int32_t /*objIndex*/) {
        return OpenFervoSetup(element, online);
    });
}
