/*
 * Edits the two counter objects of an element and, when online, requests their states and sets
 * their counts. FormShow copies the element's memory into working rows; the controls change those
 * rows and raise change flags, and OK writes back the parts whose flag is set, so Cancel leaves
 * the configuration alone. UpdateObjConfigControls redraws the configuration page from the rows
 * under the NowUpdate guard, while a 100 ms timer redraws the state page from the element's
 * objects. Requests to read a state or set a count do not wait for OK: they mark the objects at
 * once.
 */
#include "gui/devices/transmitters/cnt_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>

#include "core/devices/counter_formats.h"
#include "core/setup/typed_value.h"
#include "core/devices/device_setup_bytes.h"
#include "core/devices/transmitters/counter_templates.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/retranslator_value.h"
#include "core/model/value_texts.h"
#include "gui/common/bgr_color.h"
#include "gui/common/control_tags.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/common/shape_widget.h"
#include "gui/common/typed_prompt.h"
#include "gui/setup/search_mode_combo.h"

namespace {

constexpr int kObjReadMs = 100;
constexpr int kEditPauseMs = 3000;
constexpr int kObjGroupWidth = 360;
// Marks kept in an object's MemConfigState and MemStateState. Their order matters, because a read
// request compares them with `<=`.
constexpr int32_t kObjConfirmed = 8;
constexpr int32_t kObjCmdPending = 64;
constexpr int32_t kObjReadRq = 1;
// Five seconds as a fraction of a day, because the clock's time and MemStateTime are compared in
// days.
constexpr double kFreshStateDays = 5.0 / 86400.0;
// Tags of the two set buttons, by which Obj0StateCNTBtnClick tells them apart. They must differ
// and stay below 100, since the hundreds carry the object.
constexpr int32_t kSetCount = 33;
constexpr int32_t kSetQuantity = 37;
// Lamp colours ($00BBGGRR).
constexpr uint32_t kLampPassive = 0x0000C000;
constexpr uint32_t kLampActive = 0x000000FF;
constexpr uint32_t kLampNone = 0x00A0A0A0;
// Ratios offered besides the current one.
constexpr float kRatios[] = {1.0F, 10.0F, -1000.0F, -100.0F, -4.0F, -4000.0F};

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The search goes on behind the inserted text, so a replacement that contains `what` is not
// replaced again and the loop ends. `what` must not be empty, since an empty text is found at
// every position; the callers here pass "%".
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Fills one '%' per call, so nested calls fill several places in order: the inner call takes the
// first, the outer one the next, as long as the inserted text has no '%' itself. A text without
// '%' comes back unchanged.
std::string ReplaceFirst(std::string text, const std::string& with) {
    const size_t at = text.find('%');
    if (at != std::string::npos) text.replace(at, 1, with);
    return text;
}

// Selects the item with that data (none when there is none).
void SelectData(QComboBox* combo, int32_t data) {
    const QSignalBlocker block(combo);
    // A negative value means no selection and is not looked up. Data that no item carries ends the
    // same way, because findData then returns -1.
    combo->setCurrentIndex(data < 0 ? -1 : combo->findData(data));
}

void ApplyView(QComboBox* combo, const TCounterComboView& view) {
    SelectData(combo, view.Data);
    combo->setEnabled(view.Enabled);
    combo->setVisible(view.Visible);
}

// Gives -1 when nothing is selected, which is also the value that makes SelectData clear the
// selection.
int32_t ComboData(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

}  // namespace

// Builds and connects the controls; their texts and values follow in FormShow. The dialog keeps a
// pointer to the element, which must therefore outlive it. The 3 s given to fields_ is the pause
// in typing after which a ratio is taken.
TTCntSetupForm::TTCntSetupForm(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online), fields_(*this, kEditPauseMs) {
    setObjectName(QStringLiteral("TCntSetupForm"));
    setModal(true);
    auto* main = new QVBoxLayout(this);
    // Never smaller than the texts need.
    main->setSizeConstraint(QLayout::SetMinimumSize);
    BuildTop(*main);
    ObjPageControl = new QTabWidget(this);
    ObjPageControl->setObjectName(QStringLiteral("ObjPageControl"));
    ObjPageControl->addTab(BuildConfigPage(), QString());
    ObjPageControl->addTab(BuildStatePage(), QString());
    main->addWidget(ObjPageControl, 1);
    // Connected after both pages are added: adding the first one already changes the current
    // index, and UpdateObjStates would then use a read button that does not exist yet.
    connect(ObjPageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != shownTab_) {
            // A ratio the page cannot leave keeps it in front, its message beside it. The page
            // itself goes back, not only its tab.
            const QSignalBlocker block(ObjPageControl);
            // The blocker keeps this switch and the one after Refuse from running the handler
            // again; without it, going back would count as another change of page.
            ObjPageControl->setCurrentIndex(shownTab_);
            if (fields_.Refuse()) return;
            ObjPageControl->setCurrentIndex(index);
        }
        shownTab_ = index;
        // The read button is shown on the state page alone, so it is refreshed at once rather than
        // at the next timer tick.
        UpdateObjStates(false);
    });

    auto* buttons = new QHBoxLayout;
    ReadAllStateButton = new QPushButton(this);
    ReadAllStateButton->setObjectName(QStringLiteral("ReadAllStateButton"));
    connect(ReadAllStateButton, &QPushButton::clicked, this, &TTCntSetupForm::ControlReadStateButtonClick);
    buttons->addWidget(ReadAllStateButton);
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    main->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TTCntSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    ObjReadTimer = new QTimer(this);
    ObjReadTimer->setInterval(kObjReadMs);
    connect(ObjReadTimer, &QTimer::timeout, this, &TTCntSetupForm::ObjReadTimerTimer);
    // The typed fields' own pause timer, kept here so that the destructor and ObjCfgOnExit can
    // stop it.
    EditTimer = fields_.PauseTimer();
}

// The child widgets are deleted by the Qt base class, after this class's own members, such as
// fields_ and the rows, are gone. A text change or focus event raised during that teardown would
// run a handler on members that no longer exist, so the connections and filters are cut here
// first.
TTCntSetupForm::~TTCntSetupForm() {
    ObjReadTimer->stop();
    EditTimer->stop();
    // Nothing may reach the handlers while the controls go.
    for (const TObjCfgControls& c : ObjCfg) {
        c.RatioCombo->removeEventFilter(this);
        c.NameEdit->disconnect(this);
    }
    LabelEdit0->disconnect(this);
}

void TTCntSetupForm::BuildTop(QVBoxLayout& main) {
    auto* top = new QHBoxLayout;
    LabelsBox = new QGroupBox(this);
    LabelsBox->setObjectName(QStringLiteral("LabelsBox"));
    auto* labels = new QHBoxLayout(LabelsBox);
    ElementLabel = new QLabel(LabelsBox);
    LabelEdit0 = new QLineEdit(LabelsBox);
    LabelEdit0->setObjectName(QStringLiteral("LabelEdit0"));
    // A general limit to begin with; FormShow replaces it with the one for this element.
    LimitLabelEdit(*LabelEdit0, kLabelRoom);
    ElementLabel->setBuddy(LabelEdit0);
    labels->addWidget(ElementLabel);
    labels->addWidget(LabelEdit0, 1);
    // -1 stands for the element's own label, 0 and 1 for the names of the objects. Nazev and
    // NastavNazev are called with the same numbers.
    connect(LabelEdit0, &QLineEdit::textChanged, this, [this] { LabelEditChange(-1); });
    top->addWidget(LabelsBox, 1);

    ManualBox = new QGroupBox(this);
    ManualBox->setObjectName(QStringLiteral("ManualBox"));
    auto* manual = new QVBoxLayout(ManualBox);
    ManProgBox = new QCheckBox(ManualBox);
    ManProgBox->setObjectName(QStringLiteral("ManProgBox"));
    ManControlBox = new QCheckBox(ManualBox);
    ManControlBox->setObjectName(QStringLiteral("ManControlBox"));
    manual->addWidget(ManProgBox);
    manual->addWidget(ManControlBox);
    top->addWidget(ManualBox);
    // The clicked signal comes from the user and not from setChecked, so filling the boxes in
    // FormShow does not raise ChangeConfig. The activated signal used for the lists behaves the
    // same way.
    for (QCheckBox* box : {ManProgBox, ManControlBox})
        connect(box, &QCheckBox::clicked, this, [this] { ChangeConfig = true; });

    SearchBox = new QGroupBox(this);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    auto* search = new QVBoxLayout(SearchBox);
    SearchModeLabel = new QLabel(SearchBox);
    SearchCombo = new QComboBox(SearchBox);
    SearchCombo->setObjectName(QStringLiteral("SearchCombo"));
    SearchModeLabel->setBuddy(SearchCombo);
    search->addWidget(SearchModeLabel);
    search->addWidget(SearchCombo);
    connect(SearchCombo, &QComboBox::activated, this, [this] { ChangeConfig = true; });
    top->addWidget(SearchBox);

    // The repeater stays hidden in this dialog; its value is written back as read unless edited.
    RetrGroup = new QGroupBox(this);
    RetrGroup->setObjectName(QStringLiteral("RetrGroup"));
    auto* retr = new QVBoxLayout(RetrGroup);
    RetrActiveBox = new QCheckBox(RetrGroup);
    RetrGroupCombo = new QComboBox(RetrGroup);
    retr->addWidget(RetrActiveBox);
    retr->addWidget(RetrGroupCombo);
    connect(RetrActiveBox, &QCheckBox::clicked, this, [this] { RetrActiveBoxClick(RetrActiveBox); });
    connect(RetrGroupCombo, &QComboBox::activated, this, [this] { RetrActiveBoxClick(RetrGroupCombo); });
    RetrGroup->hide();
    top->addWidget(RetrGroup);
    main.addLayout(top);
}

QWidget* TTCntSetupForm::BuildConfigPage() {
    // Made without a parent: adding the page to ObjPageControl gives it one, and with it an owner
    // that deletes it.
    ObjConfigTabSheet = new QWidget;
    ObjConfigTabSheet->setObjectName(QStringLiteral("ObjConfigTabSheet"));
    auto* page = new QVBoxLayout(ObjConfigTabSheet);
    TemplateGroup = new QGroupBox(ObjConfigTabSheet);
    TemplateGroup->setObjectName(QStringLiteral("TemplateGroup"));
    auto* templates = new QHBoxLayout(TemplateGroup);
    TemplateCombo = new QComboBox(TemplateGroup);
    TemplateCombo->setObjectName(QStringLiteral("TemplateCombo"));
    templates->addWidget(TemplateCombo, 1);
    connect(TemplateCombo, &QComboBox::activated, this, &TTCntSetupForm::TemplateComboChange);
    page->addWidget(TemplateGroup);
    auto* objects = new QHBoxLayout;
    for (int32_t i = 0; i < 2; ++i) {
        ObjCfg[static_cast<size_t>(i)] = BuildObjCfg(i, ObjConfigTabSheet);
        objects->addWidget(ObjCfg[static_cast<size_t>(i)].Group, 1);
    }
    page->addLayout(objects);
    page->addStretch(1);
    return ObjConfigTabSheet;
}

TTCntSetupForm::TObjCfgControls TTCntSetupForm::BuildObjCfg(int32_t obj, QWidget* parent) {
    TObjCfgControls c;
    const QString n = QString::number(obj);
    c.Group = new QGroupBox(parent);
    c.Group->setObjectName("Obj" + n + "CfgGroup");
    // Room for the longest transmission item beside the other object's group.
    c.Group->setMinimumWidth(kObjGroupWidth);
    // Group tags count the objects from 1, so object 0 has 100. The numbers sent to ObjCfgBoxClick
    // count them from 0, while those sent by the buttons of the state page count from 1 as here.
    // Mixing the two would address the wrong object.
    SetControlTag(c.Group, 100 * (obj + 1));
    auto* grid = new QVBoxLayout(c.Group);
    c.NameEdit = new QLineEdit(c.Group);
    c.NameEdit->setObjectName("Obj" + n + "NameEdit");
    LimitLabelEdit(*c.NameEdit, kLabelRoom);
    SetControlTag(c.NameEdit, ccName);
    connect(c.NameEdit, &QLineEdit::textChanged, this, [this, obj] { LabelEditChange(obj); });
    grid->addWidget(c.NameEdit);

    // The tag serves twice: it is set on the control, and it goes to ObjCfgBoxClick as 100 * obj +
    // tag. The handler gets the two parts back by division and remainder, so tags must stay below
    // 100.
    const auto combo = [&](int32_t tag, const char* name, QWidget* box) {
        auto* cb = new QComboBox(box);
        cb->setObjectName("Obj" + n + name);
        // The group grows to the longest item, so no text is cut.
        cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        SetControlTag(cb, tag);
        connect(cb, &QComboBox::activated, this, [this, obj, tag] { ObjCfgBoxClick(100 * obj + tag); });
        return cb;
    };
    c.ModeCombo = combo(ccMode, "ModeCombo", c.Group);
    c.GateCombo = combo(ccGate, "GateCombo", c.Group);
    c.OutputCombo = combo(ccOutput, "OutputCombo", c.Group);
    c.RatioCombo = combo(ccRatio, "RatioCombo", c.Group);
    // Must come before lineEdit() is asked for, because a combo box that is not editable has no
    // edit and returns null.
    c.RatioCombo->setEditable(true);
    // By default Enter would add the typed text to the list as a new item without data, which
    // ComboData would read as 0.
    c.RatioCombo->setInsertPolicy(QComboBox::NoInsert);
    // A typed ratio is taken after a pause in typing, on leaving the list, on Enter and at OK.
    QLineEdit* ratio = c.RatioCombo->lineEdit();
    fields_.Bind(
        *ratio,
        [this, obj](const std::string& text) {
            float value = 0;
            const TTypedOutcome outcome = TakeCounterRatio(text, value);
            TCounterRow& row = NastaveniObjCNT[static_cast<size_t>(obj)];
            // The value goes into a copy of the row's bytes, even when the text could not be read.
            // The row itself is replaced only if the text was read and the copy differs, so a
            // failed entry leaves no trace in it.
            std::vector<uint8_t> bytes = row.Bytes();
            SetCounterRatio(bytes, value);
            // The ratio the configuration holds, typed again, changes nothing to write.
            if (outcome.Read() && bytes != row.Bytes()) {
                // Of builds a new row from the bytes alone, so the old row's Preset is carried
                // over by hand. Without this, typing a ratio could change what OK passes to
                // WriteCounterBase.
                const bool preset = row.Preset;
                row = TCounterRow::Of(bytes);
                row.Preset = preset;
                ChangeObjConfig = true;
            }
            return outcome;
        },
        [this] { UpdateObjConfigControls(); });
    connect(ratio, &QLineEdit::returnPressed, this, [this, ratio] { fields_.Take(*ratio); });
    // The list keeps the focus for its edit, which never hears of leaving: the list tells it.
    c.RatioCombo->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{c.ModeCombo, c.GateCombo, c.OutputCombo, c.RatioCombo})
        grid->addWidget(w);

    auto* units = new QWidget(c.Group);
    SetControlTag(units, 90);
    auto* unitRow = new QHBoxLayout(units);
    unitRow->setContentsMargins(0, 0, 0, 0);
    c.PrefixCombo = combo(ccPrefix, "PrefixCombo", units);
    c.UnitCombo = combo(ccUnit, "UnitCombo", units);
    unitRow->addWidget(c.PrefixCombo);
    unitRow->addWidget(c.UnitCombo, 1);
    grid->addWidget(units);

    c.TxCombo = combo(ccTransmission, "TxCombo", c.Group);
    grid->addWidget(c.TxCombo);
    auto* boxes = new QWidget(c.Group);
    SetControlTag(boxes, 91);
    auto* boxRow = new QHBoxLayout(boxes);
    boxRow->setContentsMargins(0, 0, 0, 0);
    c.RepeatBox = new QCheckBox(boxes);
    c.RepeatBox->setObjectName("Obj" + n + "RepeatBox");
    SetControlTag(c.RepeatBox, ccRepeat);
    c.AckBox = new QCheckBox(boxes);
    c.AckBox->setObjectName("Obj" + n + "AckBox");
    SetControlTag(c.AckBox, ccAck);
    connect(c.RepeatBox, &QCheckBox::clicked, this, [this, obj] { ObjCfgBoxClick(100 * obj + ccRepeat); });
    connect(c.AckBox, &QCheckBox::clicked, this, [this, obj] { ObjCfgBoxClick(100 * obj + ccAck); });
    boxRow->addWidget(c.RepeatBox);
    boxRow->addWidget(c.AckBox);
    boxRow->addStretch(1);
    grid->addWidget(boxes);
    grid->addStretch(1);
    return c;
}

QWidget* TTCntSetupForm::BuildStatePage() {
    ObjStateTabSheet = new QWidget;
    ObjStateTabSheet->setObjectName(QStringLiteral("ObjStateTabSheet"));
    auto* page = new QVBoxLayout(ObjStateTabSheet);
    CmdWarningPanel = new QFrame(ObjStateTabSheet);
    CmdWarningPanel->setObjectName(QStringLiteral("CmdWarningPanel"));
    // Without this the panel would not paint its palette's window colour and the yellow set below
    // would not show.
    CmdWarningPanel->setAutoFillBackground(true);
    QPalette yellow = CmdWarningPanel->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    CmdWarningPanel->setPalette(yellow);
    auto* warning = new QHBoxLayout(CmdWarningPanel);
    CmdWarningLabel = new QLabel(CmdWarningPanel);
    CmdWarningLabel->setWordWrap(true);
    warning->addWidget(CmdWarningLabel, 1);
    page->addWidget(CmdWarningPanel);
    ObjStatesPanel = new QWidget(ObjStateTabSheet);
    auto* states = new QHBoxLayout(ObjStatesPanel);
    states->setContentsMargins(0, 0, 0, 0);
    for (int32_t i = 0; i < 2; ++i) {
        ObjState[static_cast<size_t>(i)] = BuildObjState(i, ObjStatesPanel);
        states->addWidget(ObjState[static_cast<size_t>(i)].Group, 1);
    }
    page->addWidget(ObjStatesPanel);
    page->addStretch(1);
    return ObjStateTabSheet;
}

TTCntSetupForm::TObjStateControls TTCntSetupForm::BuildObjState(int32_t obj, QWidget* parent) {
    TObjStateControls c;
    const QString n = QString::number(obj);
    c.Group = new QGroupBox(parent);
    c.Group->setObjectName("Obj" + n + "StateGroup");
    SetControlTag(c.Group, 100 * (obj + 1));
    auto* group = new QVBoxLayout(c.Group);
    c.NameLabel = new QLabel(c.Group);
    SetControlTag(c.NameLabel, 11);
    group->addWidget(c.NameLabel);

    c.InputGroup = new QGroupBox(c.Group);
    SetControlTag(c.InputGroup, 20);
    auto* input = new QHBoxLayout(c.InputGroup);
    c.Lamp = new ShapeWidget(c.InputGroup);
    c.Lamp->setKind(ShapeWidget::Kind::Circle);
    c.Lamp->setFixedSize(16, 16);
    SetControlTag(c.Lamp, 21);
    c.LevelLabel = new QLabel(c.InputGroup);
    c.LevelLabel->setObjectName("Obj" + n + "LevelLabel");
    SetControlTag(c.LevelLabel, 22);
    input->addWidget(c.Lamp);
    input->addWidget(c.LevelLabel, 1);
    group->addWidget(c.InputGroup);

    c.CounterGroup = new QGroupBox(c.Group);
    SetControlTag(c.CounterGroup, 30);
    auto* counter = new QGridLayout(c.CounterGroup);
    const auto setButton = [&](int32_t tag, const char* name) {
        auto* b = new QPushButton(c.CounterGroup);
        b->setObjectName("Obj" + n + name);
        SetControlTag(b, tag);
        connect(b, &QPushButton::clicked, this, [this, obj, tag] { Obj0StateCNTBtnClick(100 * (obj + 1) + tag); });
        return b;
    };
    c.CountEdit = new QLineEdit(c.CounterGroup);
    c.CountEdit->setObjectName("Obj" + n + "CountEdit");
    // The timer rewrites this text up to ten times a second, so typing into it would be lost. A
    // new count is asked for in a prompt opened by the button beside it.
    c.CountEdit->setReadOnly(true);
    SetControlTag(c.CountEdit, 32);
    c.SetCountButton = setButton(kSetCount, "SetCountButton");
    c.QuantityLabel = new QLabel(c.CounterGroup);
    SetControlTag(c.QuantityLabel, 34);
    c.QuantityEdit = new QLineEdit(c.CounterGroup);
    c.QuantityEdit->setObjectName("Obj" + n + "QuantityEdit");
    c.QuantityEdit->setReadOnly(true);
    SetControlTag(c.QuantityEdit, 36);
    c.SetQuantityButton = setButton(kSetQuantity, "SetQuantityButton");
    counter->addWidget(c.CountEdit, 0, 0, 1, 2);
    counter->addWidget(c.SetCountButton, 0, 2);
    counter->addWidget(c.QuantityLabel, 1, 0);
    counter->addWidget(c.QuantityEdit, 1, 1);
    counter->addWidget(c.SetQuantityButton, 1, 2);
    counter->setColumnStretch(1, 1);
    group->addWidget(c.CounterGroup);
    group->addStretch(1);
    return c;
}

// Returns null for an object other than 0 and 1 and for a control that is not a combo box.
// ObjCfgBoxClick relies on that null to go on to the check boxes, so a new combo box has to be
// added here to be heard.
QComboBox* TTCntSetupForm::ObjCombo(int32_t obj, int32_t control) const {
    if (obj < 0 || obj > 1) return nullptr;
    const TObjCfgControls& c = ObjCfg[static_cast<size_t>(obj)];
    switch (control) {
    case ccMode: return c.ModeCombo;
    case ccGate: return c.GateCombo;
    case ccOutput: return c.OutputCombo;
    case ccRatio: return c.RatioCombo;
    case ccPrefix: return c.PrefixCombo;
    case ccUnit: return c.UnitCombo;
    case ccTransmission: return c.TxCombo;
    default: return nullptr;
    }
}

const LanguageDocument* TTCntSetupForm::Lng() const { return Prvek->lngSoubor; }

void TTCntSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        // Marked before the call, so that a show started from within FormShow does not fill the
        // dialog twice. Hiding and showing it again keeps the user's edits, because the element is
        // not read a second time.
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// Hands the loss of focus on from a ratio list to its edit. A new event with the same reason is
// sent, and sendEvent also runs the event filters installed on the edit. The list's own event is
// not consumed here but goes on to the base class.
bool TTCntSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (const TObjCfgControls& c : ObjCfg)
            if (watched == c.RatioCombo) {
                QFocusEvent left(QEvent::FocusOut, static_cast<QFocusEvent*>(event)->reason());
                QCoreApplication::sendEvent(c.RatioCombo->lineEdit(), &left);
            }
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the dialog from the element. NowUpdate is held while texts and values go in, so no redraw
// starts from rows that are not loaded yet. The order at the end matters: load the rows, lift the
// guard, redraw, clear the change flags, and only then show the states and start the timer.
void TTCntSetupForm::FormShow() {
    NowUpdate = true;
    OldStates = true;
    const auto L = [this](const char* key) { return Q(LngText(Lng(), key)); };
    OKButton->setText(L("Buttons/OK"));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    CancelButton->setText(L("Buttons/Cancel"));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    LabelsBox->setTitle(L("Config/Element"));
    ElementLabel->setText(L("Config/Label"));
    ManualBox->setTitle(L("Config/ManualBox"));
    ManProgBox->setText(L("Config/ManualProg"));
    ManControlBox->setText(L("Config/ManualControl"));
    SearchBox->setTitle(L("Config/SearchBox"));
    SearchModeLabel->setText(L("Config/SearchMode"));
    SearchCombo->setToolTip(L("Config/SearchMode"));
    FillSearchModeCombo(*SearchCombo, kSearchItems, Lng());
    ReadAllStateButton->setText(L("Base/State/ReadBtn"));
    ReadAllStateButton->setToolTip(L("Base/State/ReadBtnHint"));

    RetrGroup->setTitle(L("RetrSens/RetrDeviceSetup"));
    RetrActiveBox->setText(L("RetrSens/Active"));
    RetrGroupCombo->setToolTip(L("RetrSens/Group"));
    RetrCfgData = ReadRetrCfgData(Prvek->MemBase);
    FillRepeater();

    // Bit 2 belongs to the programming box, bit 0 to the control box and the top two bits to the
    // search mode, less one. For example 0xC4 is 196: the first box is on, the second off, and 196
    // / 64 - 1 gives index 2. With both top bits clear the index is -1.
    const uint8_t mode = BaseByte(Prvek->MemBase, kBaseModeByte);
    ManProgBox->setChecked((mode & 0x04) != 0);
    ManControlBox->setChecked((mode & 0x01) != 0);
    ShowSearchIndex(*SearchCombo, mode / 64 - 1);

    ObjPageControl->setTabText(0, L("Base/Config/Setting"));
    // Held in the form until OK. It selects the item of the template list and, through
    // CounterLockBits, takes part in what the objects' controls show.
    ShadowWizard = ReadCounterWizard(Prvek->MemBase);
    FillTemplates();

    for (int32_t i = 0; i < 2; ++i) {
        const TObjCfgControls& c = ObjCfg[static_cast<size_t>(i)];
        const std::string channel = LngText(Lng(), "Base/Config/Channel" + std::to_string(i + 1));
        c.Group->setTitle(Q(channel));
        // The list has no label of its own: a message about a typed ratio names it so.
        c.RatioCombo->setAccessibleName(Q(LngGetTextRepl(Lng(), "Base/Config/CounterRatio", "%c", channel)));
        c.NameEdit->setToolTip(L("Base/Config/Label"));
        FillObjCombos(i);
        c.RepeatBox->setText(L("Base/Config/Repeat"));
        c.AckBox->setText(L("Base/Config/Ack"));
    }
    ObjPageControl->setTabText(1, L("Config/StateControl"));
    // Hidden but already filled above, and still passed to WriteCounterBase, so the value that was
    // read is the one that goes back.
    ManControlBox->hide();

    // The ID is cut to its low 24 bits to fit the six hex digits asked for.
    setWindowTitle(L("Config/Setting") + " - " + Q(Prvek->Nazev(63, true, false, false)) + " (ID:" +
                   Q(IntToHexStrAnsi(static_cast<uint32_t>(Prvek->ID) & 0xFFFFFF, 6)) + ")");
    LimitLabelEdit(*LabelEdit0, *Prvek, -1);
    LabelEdit0->setText(Q(Prvek->Nazev(-1, false, false, false)));
    for (int32_t i = 0; i < 2; ++i) {
        LimitLabelEdit(*ObjCfg[static_cast<size_t>(i)].NameEdit, *Prvek, i);
        ObjCfg[static_cast<size_t>(i)].NameEdit->setText(Q(Prvek->Nazev(i, false, false, false)));
    }

    // Both rows are reset first, so an object the element lacks keeps a default row instead of one
    // left from before.
    NastaveniObjCNT = {};
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next())
        if (o->ObjType == kCounterObjType && (o->Index == 0 || o->Index == 1))
            NastaveniObjCNT[static_cast<size_t>(o->Index)] = TCounterRow::Of(o->MemConfig);

    // Lifted before the redraw, which would otherwise return at once and leave the page empty.
    NowUpdate = false;
    UpdateObjConfigControls();
    // Cleared only here, because putting the names into their edits raised textChanged and so set
    // the flag through LabelEditChange.
    ChangeLabels = false;
    // A name that is empty now may later be filled by a template. The mark is set after the names
    // are shown, since LabelEditChange clears it on each change of text that does not come from a
    // template.
    for (int32_t i = 0; i < 2; ++i) DefLabelCh[static_cast<size_t>(i)] = ObjCfg[static_cast<size_t>(i)].NameEdit->text().isEmpty();
    ChangeConfig = false;
    // Cleared before UpdateObjStates, which counts both objects as differing from the device while
    // this flag is set.
    ChangeObjConfig = false;
    UpdateObjStates(true);
    ObjPageControl->setCurrentIndex(0);
    ObjReadTimer->start();
}

// Needs RetrCfgData to be read beforehand, because the first view is worked out from it; FormShow
// does so just before the call.
void TTCntSetupForm::FillRepeater() {
    retrChoice_.Init(RetrConfigToText(Prvek->GetRetrID(true, -1), true) + " " + LngText(Lng(), "RetrSens/Factory"));
    retrChoice_.FillAll();
    ShowRetr(retrChoice_.Click(RetrCfgData, TRetrChoice::Sender::None, false, -1));
}

void TTCntSetupForm::ShowRetr(const TRetrChoice::View& view) {
    const QSignalBlocker blockBox(RetrActiveBox);
    const QSignalBlocker blockList(RetrGroupCombo);
    RetrActiveBox->setChecked(view.active);
    if (retrChoice_.TakeListChanged()) {
        // One model for the whole list: thousands of entries go in at once.
        auto* model = new QStandardItemModel(RetrGroupCombo);
        for (const TRetrChoice::Entry& e : retrChoice_.Entries()) {
            auto* item = new QStandardItem(Q(e.text));
            // currentData and findData look in this role by default.
            item->setData(e.value, Qt::UserRole);
            model->appendRow(item);
        }
        // The combo frees the model it owned before.
        RetrGroupCombo->setModel(model);
    }
    // Follows the model, because setting a new model resets the selection. Both blockers are still
    // in force, so neither step reports a change.
    RetrGroupCombo->setCurrentIndex(view.selected);
    RetrGroupCombo->setEnabled(view.listEnabled);
}

void TTCntSetupForm::RetrActiveBoxClick(QObject* sender) {
    TRetrChoice::Sender from = TRetrChoice::Sender::None;
    if (sender == RetrActiveBox) from = TRetrChoice::Sender::ActiveBox;
    if (sender == RetrGroupCombo) from = TRetrChoice::Sender::List;
    // A known sender means that the user acted, so OK has to write the base. A mere redisplay
    // leaves the flag alone.
    if (from != TRetrChoice::Sender::None) ChangeConfig = true;
    ShowRetr(retrChoice_.Click(RetrCfgData, from, RetrActiveBox->isChecked(), RetrGroupCombo->currentIndex()));
}

void TTCntSetupForm::FillTemplates() {
    TemplateGroup->setTitle(Q(LngText(Lng(), "DATIX/ObjData/Presets/PresetsButton")));
    const QSignalBlocker block(TemplateCombo);
    TemplateCombo->clear();
    // The item carries the template's whole Data, which is what ShadowWizard is compared with. Its
    // low byte is the id by which TemplateComboChange looks the template up.
    for (const TCounterTemplate& t : CounterTemplates()) TemplateCombo->addItem(Q(CounterTemplateText(Lng(), t)), t.Data);
}

// Fills the lists of one object. The item data are the values the views select by and ComboData
// hands on. Positions matter in two lists: UpdateObjConfigControls rewrites gate items 1 and 2 by
// index, and ShowRatio rewrites ratio item 0, so new items must not be put before them.
void TTCntSetupForm::FillObjCombos(int32_t obj) {
    const TObjCfgControls& c = ObjCfg[static_cast<size_t>(obj)];
    const std::string own = CounterInputName(CounterOwnInput(obj));
    // With inputs numbered 1 and 2, taking one from 3 gives the other: 3 - 1 = 2 and 3 - 2 = 1.
    const std::string other = CounterInputName(3 - CounterOwnInput(obj));
    for (QComboBox* combo : {c.ModeCombo, c.GateCombo, c.OutputCombo, c.RatioCombo, c.PrefixCombo, c.UnitCombo, c.TxCombo})
        combo->clear();
    c.ModeCombo->addItem(QStringLiteral(" -"), 0);
    c.ModeCombo->addItem(Q(ReplaceAll(LngText(Lng(), "Counter/Config/ModeContact"), "%", own)), 1);
    c.ModeCombo->addItem(Q(ReplaceAll(LngText(Lng(), "Counter/Config/ModeCounter"), "%", own)), 4);
    // The same text as the item before, but with the other input's name: an object can also count
    // the input that is not its own.
    c.ModeCombo->addItem(Q(ReplaceAll(LngText(Lng(), "Counter/Config/ModeCounter"), "%", other)), 6);
    // The gate items name their input once the object's mode is known.
    c.GateCombo->addItem(Q(LngText(Lng(), "Counter/Config/CountAlways")), 4);
    c.GateCombo->addItem(QString(), 8);
    c.GateCombo->addItem(QString(), 12);
    c.OutputCombo->addItem(Q(LngText(Lng(), "Counter/Config/SendCount")), 0);
    c.OutputCombo->addItem(Q(LngText(Lng(), "Counter/Config/SendCompValue")), 1);
    // The place of the current ratio: ShowRatio puts the row's own ratio and its bits here. Until
    // then the data is 0, which ObjCfgBoxClick ignores.
    c.RatioCombo->addItem(QStringLiteral("-"), 0);
    // The data is the bit pattern of the float, not its rounded value: 1.0 is stored as
    // 0x3F800000, and ObjCfgBoxClick turns it back with BitsToFloat.
    for (const float r : kRatios) c.RatioCombo->addItem(Q(CounterRatioText(r)), static_cast<int32_t>(FloatBits(r)));
    // The prefix takes the upper three bits of the unit code and the unit the lower five, so the
    // prefixes run 0, 32, 64 up to 224 and the units from 0 to at most 31.
    for (int32_t j = 0; j < 8; ++j) c.PrefixCombo->addItem(Q(UnitCodeToStr(j << 5, kUnitTextPrefix)), j << 5);
    for (int32_t j = 0; j < 32; ++j) {
        const std::string unit = UnitCodeToStr(j, kUnitTextUnit);
        // The first unit without a text ends the list, except unit 0, which is offered even if its
        // text is empty.
        if (j > 0 && unit.empty()) break;
        c.UnitCombo->addItem(Q(unit), j);
    }
    c.TxCombo->addItem(Q(LngText(Lng(), "Base/Config/TxDisabled")), 0);
    const std::string sep(1, Ctx().decimalSeparator);
    // Each pair fills the two '%' places of the transmission text in order. The first value is put
    // together with the program's decimal separator, so it reads 7.5 or 7,5.
    const std::pair<std::string, std::string> spacings[] = {
        {"7" + sep + "5 s", "75 s"}, {"15 s", "150 s"}, {"30 s", "5 min"}, {"1 min", "10 min"}};
    for (int32_t k = 0; k < 4; ++k) {
        const std::string text =
            ReplaceFirst(ReplaceFirst(LngText(Lng(), "Base/Config/TxSpacingWitRepeat"), spacings[k].first), spacings[k].second);
        // The index of the pair goes into bits 6 and 7: the third pair, 30 s and 5 min, gives 2 <<
        // 6 = 128. kCntTransmit is added to each, so even the first pair, whose index is 0,
        // differs from the disabled item.
        c.TxCombo->addItem(Q(text), (k << 6) | kCntTransmit);
    }
}

// Redraws the configuration page from ShadowWizard and the rows and changes neither. NowUpdate
// makes nested calls return at once, and ObjCfgBoxClick and TemplateComboChange check it too, so a
// control that reports back while it is being set cannot start another redraw.
void TTCntSetupForm::UpdateObjConfigControls() {
    if (NowUpdate) return;
    NowUpdate = true;
    // The item's data must equal ShadowWizard as a whole. A value that no item carries leaves the
    // list without a selection.
    SelectData(TemplateCombo, ShadowWizard);
    for (int32_t i = 0; i < 2; ++i) {
        const TObjCfgControls& c = ObjCfg[static_cast<size_t>(i)];
        const TCounterObjView view =
            CounterObjView(i, NastaveniObjCNT[static_cast<size_t>(i)], CounterLockBits(ShadowWizard, i));
        ApplyView(c.ModeCombo, view.Mode);
        // These are the two items FillObjCombos left without text. When there is no gate input
        // they keep the texts they had.
        if (view.GateInput > 0) {
            const std::string gate = CounterInputName(view.GateInput);
            c.GateCombo->setItemText(1, Q(ReplaceAll(LngText(Lng(), "Counter/Config/CountWhenPasive"), "%", gate)));
            c.GateCombo->setItemText(2, Q(ReplaceAll(LngText(Lng(), "Counter/Config/CountWhenActive"), "%", gate)));
        }
        ApplyView(c.GateCombo, view.Gate);
        ApplyView(c.OutputCombo, view.Output);
        ShowRatio(c, view);
        ApplyView(c.PrefixCombo, view.Prefix);
        ApplyView(c.UnitCombo, view.Unit);
        ApplyView(c.TxCombo, view.Transmission);
        c.RepeatBox->setChecked(view.Repeat);
        c.AckBox->setChecked(view.Ack);
        c.RepeatBox->setVisible(view.TxBoxesVisible);
        c.AckBox->setVisible(view.TxBoxesVisible);
        // A missing object has nothing to set.
        c.Group->setEnabled(NastaveniObjCNT[static_cast<size_t>(i)].Length > kCntCfgMode);
    }
    NowUpdate = false;
}

void TTCntSetupForm::ShowRatio(const TObjCfgControls& c, const TCounterObjView& view) {
    QLineEdit* edit = c.RatioCombo->lineEdit();
    // The list puts its item's text into its edit whenever that item changes or is selected; the
    // typed field decides what the edit shows, so the text being typed stays where the user is.
    const QString before = edit->text();
    const int cursor = edit->cursorPosition();
    // Data 0 in the view stands for the row's own ratio, so item 0 is rewritten to hold it: a
    // ratio of 10 gives its text and the data 0x41200000. From then on choosing item 0 works like
    // choosing one of the fixed ratios.
    if (view.Ratio.Data == 0) {
        c.RatioCombo->setItemText(0, Q(CounterRatioText(view.RatioValue)));
        c.RatioCombo->setItemData(0, static_cast<int32_t>(FloatBits(view.RatioValue)));
    }
    ApplyView(c.RatioCombo, view.Ratio);
    const QString shown = view.Ratio.Data == 0 ? c.RatioCombo->itemText(0) : QString();
    if (!view.Ratio.Visible || !view.Ratio.Enabled) {
        // A list the user cannot reach keeps no typed text.
        fields_.Reset(*edit, shown);
        return;
    }
    if (edit->text() != before) {
        edit->setText(before);
        // setText moves the cursor to the end, so the saved position is put back after it.
        // Otherwise a redraw in the middle of typing would make the next character land in the
        // wrong place.
        edit->setCursorPosition(cursor);
    }
    fields_.Show(*edit, shown);
}

// Runs for typed text and for setText alike. While settingNames_ is up the text comes from a
// template: it still has to be written at OK, but its mark stays, so the next template may replace
// it.
void TTCntSetupForm::LabelEditChange(int32_t obj) {
    ChangeLabels = true;
    if (obj >= 0 && !settingNames_) DefLabelCh[static_cast<size_t>(obj)] = false;
}

// Turns a choice of the user into a change of the working row; the other controls follow through
// the redraw at the end. The ratio has a branch of its own, because its data is the bits of a
// float and its edit can hold typed text. An unknown control returns before the change flag is
// set.
void TTCntSetupForm::ObjCfgBoxClick(int32_t groupTag) {
    if (NowUpdate) return;
    const int32_t obj = groupTag / 100;
    const int32_t control = groupTag % 100;
    if (obj < 0 || obj > 1) return;
    TCounterRow& row = NastaveniObjCNT[static_cast<size_t>(obj)];
    const TObjCfgControls& c = ObjCfg[static_cast<size_t>(obj)];
    if (control == ccRatio) {
        QComboBox* combo = c.RatioCombo;
        const int32_t v = ComboData(combo);
        // Only 0 is refused here. Ratios such as -4 have the sign bit set and so arrive as
        // negative integers, which means the sign cannot tell an empty selection; the index is
        // tested for that next.
        if (v == 0) return;
        // A typed ratio waits for the typed field's pause.
        if (combo->currentIndex() < 0 || combo->currentText() != combo->itemText(combo->currentIndex())) return;
        // A ratio of the list replaces a typed one, also one that could not be read.
        fields_.Reset(*combo->lineEdit(), combo->currentText());
        std::vector<uint8_t> bytes = row.Bytes();
        SetCounterRatio(bytes, BitsToFloat(static_cast<uint32_t>(v)));
        const bool preset = row.Preset;
        row = TCounterRow::Of(bytes);
        row.Preset = preset;
    } else if (QComboBox* combo = ObjCombo(obj, control)) {
        // A combo box passes its data and a check box its state. The argument that does not apply
        // gets a filler: false here, -1 for the boxes below.
        ApplyCounterControl(row, control, ComboData(combo), false);
    } else if (control == ccRepeat || control == ccAck) {
        ApplyCounterControl(row, control, -1, (control == ccRepeat ? c.RepeatBox : c.AckBox)->isChecked());
    } else {
        return;
    }
    ChangeObjConfig = true;
    UpdateObjConfigControls();
}

// Takes both typed ratios without waiting for the pause. The timer runs on only if a field is
// still waiting afterwards.
void TTCntSetupForm::ObjCfgOnExit() {
    for (const TObjCfgControls& c : ObjCfg) fields_.Take(*c.RatioCombo->lineEdit());
    if (!fields_.Waiting()) EditTimer->stop();
}

// Applies the chosen template to both rows and to the names it may replace. An item whose low byte
// is 0, or no item, only forgets the template: the rows stay as they are and ChangeObjConfig is
// not raised, but ChangeConfig is, because ShadowWizard is written with the base.
void TTCntSetupForm::TemplateComboChange() {
    if (NowUpdate) return;
    const int32_t index = TemplateCombo->currentIndex();
    const int32_t data = index < 0 ? 0 : TemplateCombo->itemData(index).toInt();
    if (index < 0 || (data & 0xFF) == 0) {
        ShadowWizard = 0;
    } else {
        // An id that belongs to no template ends the handler with the rows, names and flags
        // untouched.
        const TCounterTemplate* t = CounterTemplateOfId(data & 0xFF);
        if (!t) return;
        ApplyCounterTemplate(NastaveniObjCNT, *t);
        // The template's ratios replace what was typed.
        for (const TObjCfgControls& c : ObjCfg) fields_.Reset(*c.RatioCombo->lineEdit(), c.RatioCombo->lineEdit()->text());
        settingNames_ = true;
        for (int32_t i = 0; i < 2; ++i) {
            const char* name = i == 0 ? t->Name0 : t->Name1;
            // A factory template makes both names replaceable again, even those the user typed.
            // Any other template fills only names still marked, that is, empty at the start or
            // last set by a template. A template without a name leaves the edit alone.
            if (t->Factory) DefLabelCh[static_cast<size_t>(i)] = true;
            if (name && DefLabelCh[static_cast<size_t>(i)]) ObjCfg[static_cast<size_t>(i)].NameEdit->setText(name);
        }
        settingNames_ = false;
        ChangeObjConfig = true;
        // A factory template is applied but not remembered: with 0 the redraw treats the objects
        // as if no template had been chosen.
        ShadowWizard = t->Factory ? 0 : static_cast<uint16_t>(data);
    }
    UpdateObjConfigControls();
    ObjCfg[0].NameEdit->setFocus();
    ChangeConfig = true;
}

// Tells whether a quantity can be turned back into a count. It reads the object's MemConfig and
// not the working row, as Obj0StateCNTBtnClick does, so the button is off where that handler would
// give up. A missing object, or one that sends no quantity, needs no ratio and passes.
bool TTCntSetupForm::QuantityConvertible(int32_t obj) const {
    const TTOLKObject* o = Prvek->ObjectOfIndex(obj);
    if (!o || !CounterSendsQuantity(CounterMode(o->MemConfig))) return true;
    const float ratio = CounterRatio(o->MemConfig);
    return ratio != 0 && std::isfinite(ratio);
}

// Shows both objects as the element holds them now. The timer calls it again and again, so the
// captions, which do not change while the dialog is open, are set only for the call from FormShow.
// An element without one of the objects has that group hidden and skipped.
void TTCntSetupForm::UpdateObjStates(bool withCaptions) {
    std::array<bool, 2> differs{};
    bool anyDiffers = false;
    for (int32_t i = 0; i < 2; ++i) {
        const TObjStateControls& c = ObjState[static_cast<size_t>(i)];
        if (withCaptions) {
            c.Group->setTitle(Q(LngText(Lng(), "Base/Config/StateCh" + std::to_string(i + 1))));
            c.NameLabel->setText(Q(Prvek->Nazev(i, true, false, false)));
            c.InputGroup->setTitle(Q(LngText(Lng(), "Base/Config/Input")));
            c.CounterGroup->setTitle(Q(LngText(Lng(), "Counter/State/CounterState")));
            c.QuantityLabel->setText(Q(LngText(Lng(), "Counter/State/ComputeValue")));
            c.SetCountButton->setText(Q(LngText(Lng(), "Counter/Config/ChangeCountValue")));
            c.SetQuantityButton->setText(Q(LngText(Lng(), "Counter/Config/ChangeCountValue")));
        }
        TTOLKObject* o = Prvek->ObjectOfIndex(i);
        if (!o) {
            c.Group->hide();
            continue;
        }
        // An object differs while its configuration is not confirmed or while edits wait for OK.
        // ChangeObjConfig is one flag for both, so editing one object marks the other as well.
        differs[static_cast<size_t>(i)] = o->MemConfigState != kObjConfirmed || ChangeObjConfig;
        anyDiffers = anyDiffers || differs[static_cast<size_t>(i)];
        c.Group->show();
        // One object with a confirmed configuration and a state less than five seconds old is
        // enough to drop the warning about old states. Nothing here raises it again, so it does
        // not return when that state ages.
        if (OldStates && o->MemConfigState == kObjConfirmed && o->MemStateTime > 0 &&
            Ctx().clock().Now() - o->MemStateTime < kFreshStateDays)
            OldStates = false;

        const std::optional<TCounterState> state = DecodeCounterState(o->MemState);
        c.InputGroup->setVisible(state.has_value());
        c.CounterGroup->setVisible(state && state->QuantityValid);
        if (state) {
            // Grey and "?" remain when the level is neither passive nor active.
            uint32_t lamp = kLampNone;
            std::string level = "?";
            if (state->Level == TCounterLevel::Passive) {
                lamp = kLampPassive;
                level = LngText(Lng(), "Counter/State/InputIsPasive");
            } else if (state->Level == TCounterLevel::Active) {
                lamp = kLampActive;
                level = LngText(Lng(), "Counter/State/InputIsActive");
            }
            c.Lamp->setBrush(BgrToQColor(lamp));
            c.LevelLabel->setText(Q(level));
            c.CountEdit->setText(Q(ReplaceAll(LngText(Lng(), "Counter/State/PulseCount"), "%", std::to_string(state->Count))));
            c.QuantityEdit->setText(Q(CounterQuantityText(*state)));
        }
        const bool canSet = Online && o->MemStateState == kObjConfirmed && Prvek->CMDIState == stCMDIOff;
        // Object 1 also needs object 0 to match, but not the reverse: if only object 0 differs,
        // both quantity buttons are off; if only object 1 differs, just its own is. This works
        // because object 0 is handled first in the loop.
        const bool settingsMatch = !differs[static_cast<size_t>(i)] && (i == 0 || !differs[0]);
        c.SetCountButton->setEnabled(canSet);
        // A quantity is converted with the stored ratio, so it needs matching settings and a
        // usable ratio on top of what a plain count needs.
        c.SetQuantityButton->setEnabled(canSet && settingsMatch && QuantityConvertible(i));
        c.SetCountButton->setVisible(Online);
        c.SetQuantityButton->setVisible(Online);
    }
    QString warning;
    if (anyDiffers) warning = Q(LngText(Lng(), "ObjData/State/DifferentSettings"));
    if (OldStates) warning += (warning.isEmpty() ? QString() : QStringLiteral("   ")) + Q(LngText(Lng(), "Base/State/OldStates"));
    CmdWarningLabel->setText(warning);
    CmdWarningPanel->setVisible(anyDiffers || OldStates);
    ReadAllStateButton->setVisible(Online && ObjPageControl->currentWidget() == ObjStateTabSheet);
}

void TTCntSetupForm::ObjReadTimerTimer() {
    ++StateInit;
    UpdateObjStates(false);
    --StateInit;
}

void TTCntSetupForm::ControlReadStateButtonClick() {
    if (!Online) return;
    // Only marks the objects; the new states show up with later timer ticks. A mark above 8 is
    // left alone, so a count waiting to be set at 64 is not replaced by a read request.
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next())
        if (o->ObjType == kCounterObjType && o->MemStateState <= kObjConfirmed) o->MemStateState = kObjReadRq;
    ObjReadTimer->start();
    // Back to off, the only state in which UpdateObjStates enables the set buttons.
    if (Prvek->CMDIState > stCMDIConnect) Prvek->CMDIState = stCMDIOff;
}

void TTCntSetupForm::Obj0StateCNTBtnClick(int32_t groupTag) {
    // The hundreds count the object from 1: 237 gives object 237 / 100 - 1 = 1 and button 37, and
    // 133 gives object 0 and button 33.
    const int32_t obj = groupTag / 100 - 1;
    const int32_t button = groupTag % 100;
    TTOLKObject* o = Prvek->ObjectOfIndex(obj);
    if (!o || o->MemState.size() < kCounterStateMin || (button != kSetCount && button != kSetQuantity)) return;
    const std::optional<TCounterState> state = DecodeCounterState(o->MemState);
    uint32_t count = 0;
    if (button == kSetCount) {
        if (!AskCount(LngText(Lng(), "Counter/Config/ChangeCountValueInput"), std::to_string(state->Count), 1.0F, false, count))
            return;
    } else {
        // An object that does not send a quantity has no ratio to go by, so its prompt offers and
        // takes the count itself, with 1 as a neutral ratio.
        const bool converting = CounterSendsQuantity(CounterMode(o->MemConfig));
        const float ratio = converting ? CounterRatio(o->MemConfig) : 1.0F;
        // Under a ratio of 0 no quantity leads back to a count: the counter would be reset.
        if (converting && (ratio == 0 || !std::isfinite(ratio))) return;
        // The offered value is worked out from the present count with the same ratio that later
        // converts the answer back.
        const std::string offered = converting ? FloatToAutoStrFine(CounterQuantityOfCount(state->Count, ratio, true))
                                               : std::to_string(state->Count);
        if (!AskCount(LngText(Lng(), "Counter/Config/ChangeCountAnalogInput"), offered, ratio, converting, count)) return;
    }
    o->MemCMD = CounterSetCommandBuffer(count);
    // This mark is not the confirmed one, so the next redraw switches both set buttons off, and
    // they stay off until the state is confirmed again.
    o->MemStateState = kObjCmdPending;
    ObjReadTimer->start();
}

// The entry is read into a local value, and `count` is written only after the prompt was accepted,
// so a cancelled prompt leaves the caller's value as it was. The result says whether there is a
// count to send.
bool TTCntSetupForm::AskCount(const std::string& prompt, const std::string& offered, float ratio, bool converting,
                              uint32_t& count) {
    uint32_t asked = 0;
    const bool taken = AskTypedValue(this, Q(LngText(Lng(), "Counter/Config/ChangeCountValue")), Q(prompt), Q(offered),
                                     [&asked, ratio, converting](const std::string& text) {
                                         return TakeCounterEntry(text, ratio, converting, asked);
                                     });
    if (taken) count = asked;
    return taken;
}

void TTCntSetupForm::OKButtonClick() {
    // A ratio still being typed counts; one that cannot be read keeps the dialog on it.
    if (fields_.Refuse()) return;
    // One flag covers the three labels, so changing one of them writes them all.
    if (ChangeLabels) {
        Prvek->NastavNazev(-1, LabelEdit0->text().toStdString());
        Prvek->NastavNazev(0, ObjCfg[0].NameEdit->text().toStdString());
        Prvek->NastavNazev(1, ObjCfg[1].NameEdit->text().toStdString());
    }
    if (ChangeObjConfig) {
        // The same test by which FormShow loaded the rows, so each row goes back to the object it
        // came from and other objects are not touched.
        for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next())
            if (o->ObjType == kCounterObjType && (o->Index == 0 || o->Index == 1))
                WriteCounterRow(*o, NastaveniObjCNT[static_cast<size_t>(o->Index)]);
    }
    // Raised by the check boxes, the search mode, the repeater and the template list. A change of
    // an object's controls alone sets ChangeObjConfig instead and leaves the base unwritten.
    if (ChangeConfig)
        WriteCounterBase(Prvek->MemBase, ManControlBox->isChecked(), ManProgBox->isChecked(), ShownSearchIndex(*SearchCombo, -1),
                         RetrCfgData, ShadowWizard, NastaveniObjCNT[0].Preset || NastaveniObjCNT[1].Preset);
    Prvek->ZmenaZobrazeni = true;
    accept();
}

// exec returns once the dialog has closed, so the element has to stay valid for this call only.
// Closing it in any way other than OK gives mrCancel.
int32_t OpenCntSetup(TTOLKElement& element, bool online) {
    TTCntSetupForm form(QApplication::activeWindow(), element, online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
