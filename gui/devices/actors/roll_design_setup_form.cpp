/*
 * Runs a modal dialog that edits a roll element through one model shared by the channel edits
 * built here, a control box, a device page and a button page. The first setVisible(true) calls
 * FormShow, which loads the model and then fills the controls. Typed values pass through the
 * common fields_ binding to the model, arrow clicks on channel values through StepChannelValue,
 * and the model's texts are shown in return. When online, a timer ticks the model and refreshes
 * the control box. OK lets fields_ refuse first and then has the model write to the element; the
 * dialog is accepted only if that succeeds.
 */
#include "gui/devices/actors/roll_design_setup_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/actors/actor_device_page.h"
#include "gui/devices/actors/roll_design_button_page.h"
#include "gui/devices/actors/shutter_control_box.h"
#include "gui/setup/link_editor_form.h"

namespace {

using M = TRollDesignSetupModel;

// The channel edits in the order the page shows them (the model's order), names and caption keys.
struct TEditRow {
    const char* Name;
    const char* Key;
};
// A row's position is cast straight to TEdit and also indexes edits_, Texts and Holds, so the
// order must match the enumeration from 0. The array size is fixed by the model; a row left out
// would still compile, with null texts.
constexpr std::array<TEditRow, M::kChannelEdits> kRows = {{
    {"PosScaleEdit", "Roll/Config/PosScale"},
    {"InclScaleEdit", "Roll/Config/InclScale"},
    {"InclHystEdit", "Roll/Config/InclHyst"},
    {"StepOnTimeEdit", "Roll/Config/StepOnTime"},
    {"StepOffTimeEdit", "Roll/Config/StepOffTime"},
    {"StepMaxEdit", "Roll/Config/StepMax"},
}};
constexpr int kEditMaxLength = 10;
constexpr int kEditChars = 9;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Whatever is not eGoTime or eActPos falls through to kActInclTag. Channel and button edits must
// be sorted out beforehand, as EditOf and SpinOf do.
int32_t TagOf(M::TEdit e) {
    if (e == M::eGoTime) return M::kGoTimeTag;
    return e == M::eActPos ? M::kActPosTag : M::kActInclTag;
}

// Sends the text through the program's message port, with the warning icon, instead of opening a
// message box here.
void ShowMessage(const std::string& text, const QString& caption) {
    MessageRequest request;
    request.text = text;
    request.caption = caption.toStdString();
    request.icon = MessageIcon::Warning;
    Ctx().messagePort().ShowMessage(request);
}

}  // namespace

// Only the address of element is kept, so it must outlive the dialog. Nothing is loaded yet; the
// parts below are built on a model that FormShow fills later.
TRollDesignSetupForm::TRollDesignSetupForm(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online) {
    setObjectName("RollDesignSetupForm");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;

    auto* pages = new QHBoxLayout;
    ChannelGroup = new QGroupBox(this);
    ChannelGroup->setObjectName("ChannelGroup");
    auto* grid = new QGridLayout(ChannelGroup);
    ChannelLabel = new QLabel(ChannelGroup);
    LabelEdit1 = new QLineEdit(ChannelGroup);
    LabelEdit1->setObjectName("LabelEdit1");
    LimitLabelEdit(*LabelEdit1, kLabelRoom);
    ChannelLabel->setBuddy(LabelEdit1);
    // textEdited comes from typing and not from setText, so loading the name does not count as a
    // change even apart from the filling_ test.
    connect(LabelEdit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!filling_) model_.LabelEditChange(text.toStdString());
    });
    grid->addWidget(ChannelLabel, 0, 0);
    grid->addWidget(LabelEdit1, 0, 1);
    for (size_t i = 0; i < kRows.size(); ++i) {
        const auto e = static_cast<TEdit>(i);
        TChannelEdit& c = edits_[i];
        ValueLabel[i] = new QLabel(ChannelGroup);
        c.Edit = new QLineEdit(ChannelGroup);
        c.Edit->setObjectName(kRows[i].Name);
        c.Edit->setMaxLength(kEditMaxLength);
        c.Edit->setFixedWidth(c.Edit->fontMetrics().averageCharWidth() * kEditChars + 12);
        c.Edit->setAlignment(Qt::AlignRight);
        ValueLabel[i]->setBuddy(c.Edit);
        auto* value = new QHBoxLayout;
        value->setSpacing(1);
        value->addWidget(c.Edit);
        value->addLayout(TLinkEditorForm::BuildSpinArrows(ChannelGroup, c.SpinUp, c.SpinDown));
        value->addStretch(1);
        // Row 0 holds the channel name, so each value sits one row below its index: InclScaleEdit,
        // index 1, is in row 2.
        const int r = static_cast<int>(i) + 1;
        grid->addWidget(ValueLabel[i], r, 0);
        grid->addLayout(value, r, 1);
        // After a text is taken all channel values and the control box are redrawn, not just this
        // edit, so anything the model adjusted along with it is shown too.
        fields_.Bind(*c.Edit, [this, e](const std::string& text) { return model_.TakeEdit(e, text); },
                     [this] { ShowChannelValues(); });
        connect(c.SpinUp, &QToolButton::clicked, this, [this, e] { StepChannelValue(e, true); });
        connect(c.SpinDown, &QToolButton::clicked, this, [this, e] { StepChannelValue(e, false); });
    }
    // The empty row after the last value takes the spare height and keeps the rows together at the
    // top.
    grid->setRowStretch(kChannelEdits + 1, 1);
    grid->setColumnStretch(1, 1);
    pages->addWidget(ChannelGroup, 1);

    // The control box and the button page get the same fields_ as the channel edits, so the single
    // Refuse in OKButtonClick covers them as well.
    ControlGroup = new TRollControlBox(model_, fields_, this);
    pages->addWidget(ControlGroup);
    left->addLayout(pages);

    DevicePage = new TActorDevicePageBox(model_.Page, this);
    left->addWidget(DevicePage);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    ButtonPage = new TRollDesignButtonPage(model_, fields_, this);
    ButtonPage->Refused = [this] { ReportInvalidButton(); };
    right->addWidget(ButtonPage, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    right->addLayout(buttons);
    layout->addLayout(right);
    connect(OKButton, &QPushButton::clicked, this, &TRollDesignSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Stops both timers whether the dialog is accepted or rejected. They are assigned further
    // down, but the lambda reads the pointers only when it runs.
    connect(this, &QDialog::finished, this, [this] {
        ProcessTimer->stop();
        ObjReadTimer->stop();
    });

    // This timer comes from fields_ and is not created here; the dialog keeps the pointer so that
    // it can stop it on closing.
    ProcessTimer = fields_.PauseTimer();
    ObjReadTimer = new QTimer(this);
    ObjReadTimer->setInterval(kObjReadMs);
    connect(ObjReadTimer, &QTimer::timeout, this, &TRollDesignSetupForm::ObjReadTimerTimer);
}

// Channel edits are found by their own number, button edits on the button page, and the rest by
// tag in the control box. The tests must come in front of TagOf, which gives a tag for any edit.
QLineEdit* TRollDesignSetupForm::EditOf(TEdit e) const {
    if (M::ChannelEdit(e)) return edits_[static_cast<size_t>(e)].Edit;
    if (M::ButtonEdit(e)) return ButtonPage->EditOf(e);
    return ControlGroup->EditOf(TagOf(e));
}

QToolButton* TRollDesignSetupForm::SpinOf(TEdit e, bool up) const {
    if (M::ChannelEdit(e)) return up ? edits_[static_cast<size_t>(e)].SpinUp : edits_[static_cast<size_t>(e)].SpinDown;
    if (M::ButtonEdit(e)) return ButtonPage->SpinOf(e, up);
    return ControlGroup->SpinOf(TagOf(e), up);
}

// shown_ is set ahead of FormShow, so a nested call cannot load twice, and showing a hidden dialog
// again keeps what the user has changed.
void TRollDesignSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// The model is loaded first because everything after it reads the model.
void TRollDesignSetupForm::FormShow() {
    filling_ = true;
    model_.FormShow(*Prvek, Online);
    FillTexts();
    DevicePage->ShowPage();
    LimitLabelEdit(*LabelEdit1, *Prvek, 0);
    LabelEdit1->setText(Q(model_.ChannelName));
    // The flag guards just the name edit. The button page has one of its own, so it can be filled
    // after this point.
    filling_ = false;
    ButtonPage->setVisible(model_.Buttons.Visible);
    ButtonPage->ShowButton();
    ShowChannelValues();
    ControlGroup->SetOnline(Online);
    // Offline the model is not ticked, and the state in the control box is not refreshed from
    // here.
    if (Online) ObjReadTimer->start();
}

void TRollDesignSetupForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    setWindowTitle(Q(Prvek->Nazev(255, false, false, false)));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    ChannelGroup->setTitle(Q(LngText(lng, "Config/Channel1")));
    ChannelLabel->setText(Q(LngText(lng, "Config/Label")));
    for (size_t i = 0; i < kRows.size(); ++i) ValueLabel[i]->setText(Q(LngText(lng, kRows[i].Key)));
    DevicePage->FillTexts(lng);
    ControlGroup->FillTexts(lng);
    ButtonPage->FillTexts(lng);
}

// Brings the channel edits and the control box in line with the model, after loading, after a
// taken text and after a step. If Holds[5] is false, for example, StepMaxEdit is greyed together
// with its arrows and label.
void TRollDesignSetupForm::ShowChannelValues() {
    for (size_t i = 0; i < kRows.size(); ++i) {
        const bool holds = model_.Holds[i];
        // A text that cannot be read stays for the user to mend, one being typed until it is left,
        // and one still waiting to be taken until it is.
        if (!fields_.Waiting(*edits_[i].Edit)) fields_.Show(*edits_[i].Edit, Q(model_.Texts[i]));
        // A byte the configuration does not hold is neither shown nor written.
        for (QWidget* w : {static_cast<QWidget*>(edits_[i].Edit), static_cast<QWidget*>(edits_[i].SpinUp),
                           static_cast<QWidget*>(edits_[i].SpinDown), static_cast<QWidget*>(ValueLabel[i])})
            w->setEnabled(holds);
    }
    ControlGroup->ShowControl();
}

// The waiting text is taken first, so with 15 typed and an arrow clicked the step starts from 15.
// Reset comes after the step because it needs the model's new text, and unlike the refresh in
// ShowChannelValues it does not pass over a waiting edit.
void TRollDesignSetupForm::StepChannelValue(TEdit e, bool up) {
    QLineEdit* edit = EditOf(e);
    fields_.Take(*edit);
    // A step is a new choice: it replaces a text that could not be read.
    model_.SpinValue(e, up);
    fields_.Reset(*edit, Q(model_.Texts[static_cast<size_t>(e)]));
    ShowChannelValues();
}

// Serves both refusals, the one on a tab change of the button page and the one on OK.
void TRollDesignSetupForm::ReportInvalidButton() { ShowMessage(design_buttons::kInvalidText, windowTitle()); }

// Runs until the dialog closes; no result of the model ends it early. The tick comes first so that
// the box shows its outcome.
void TRollDesignSetupForm::ObjReadTimerTimer() {
    model_.Tick();
    ControlGroup->ShowState();
}

void TRollDesignSetupForm::OKButtonClick() {
    // Every typed value counts: one that cannot be read, or was kept as the nearest its field
    // holds, keeps the dialog open on its field until it is said; nothing is written meanwhile.
    if (fields_.Refuse()) return;
    // A refused write leaves the dialog open, with the timer still running because it is stopped
    // further down. The message comes first, and then the button page is redrawn from what the
    // model now holds.
    if (!model_.Write(*Prvek)) {
        ReportInvalidButton();
        ButtonPage->ShowButton();
        return;
    }
    ObjReadTimer->stop();
    accept();
}

const LanguageDocument* TRollDesignSetupForm::Lng() const { return Prvek->lngSoubor; }

// Blocks until the dialog closes and turns anything but OK into mrCancel. The element must stay
// valid for the length of the call.
int32_t OpenRollDesignSetup(TTOLKElement& element, bool online) {
    TRollDesignSetupForm form(QApplication::activeWindow(), element, online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterRollDesignSetupForm(TSettingsDialogRegistry& registry) {
    // The registry also passes an object index; this dialog has no use for it, so the parameter is
    // left unnamed.
    registry.Register(ectRollDesign, [](TTOLKElement& element, bool online, int32_t) {
        return OpenRollDesignSetup(element, online);
    });
}
