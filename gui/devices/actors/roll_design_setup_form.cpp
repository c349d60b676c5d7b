#include "gui/devices/actors/roll_design_setup_form.h"

#include <QApplication>
#include <QEvent>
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
#include "gui/common/shown_text.h"
#include "gui/common/validated_edits.h"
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

int32_t TagOf(M::TEdit e) {
    if (e == M::eGoTime) return M::kGoTimeTag;
    return e == M::eActPos ? M::kActPosTag : M::kActInclTag;
}

void ShowMessage(const std::string& text, const QString& caption) {
    MessageRequest request;
    request.text = text;
    request.caption = caption.toStdString();
    request.icon = MessageIcon::Warning;
    Ctx().messagePort().ShowMessage(request);
}

}  // namespace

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
        const int r = static_cast<int>(i) + 1;
        grid->addWidget(ValueLabel[i], r, 0);
        grid->addLayout(value, r, 1);
        notes_.Watch(c.Edit);
        connect(c.Edit, &QLineEdit::textEdited, this, [this, e](const QString& text) {
            if (!filling_) model_.EditChange(e, text.toStdString());
        });
        c.Edit->installEventFilter(this);
        // A step is a new choice: it replaces a text that could not be read.
        connect(c.SpinUp, &QToolButton::clicked, this, [this, e] {
            notes_.Forget(EditOf(e));
            Taken(model_.SpinValue(e, true));
        });
        connect(c.SpinDown, &QToolButton::clicked, this, [this, e] {
            notes_.Forget(EditOf(e));
            Taken(model_.SpinValue(e, false));
        });
    }
    grid->setRowStretch(kChannelEdits + 1, 1);
    grid->setColumnStretch(1, 1);
    pages->addWidget(ChannelGroup, 1);

    ControlGroup = new TRollControlBox(model_, notes_, this);
    // The dialog takes every typed value at once, on its own pause.
    ControlGroup->EditChanged = [this] {
        for (const TEdit e : {M::eActPos, M::eActIncl, M::eGoTime})
            if (EditOf(e)->text().toStdString() != model_.Texts[static_cast<size_t>(e)])
                model_.EditChange(e, EditOf(e)->text().toStdString());
    };
    ControlGroup->TakeEdits = [this] { return Taken(model_.EditExit()); };
    for (const TEdit e : {M::eActPos, M::eActIncl, M::eGoTime}) EditOf(e)->installEventFilter(this);
    pages->addWidget(ControlGroup);
    left->addLayout(pages);

    DevicePage = new TActorDevicePageBox(model_.Page, this);
    left->addWidget(DevicePage);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    ButtonPage = new TRollDesignButtonPage(model_, notes_, this);
    ButtonPage->MayLeave = [this] { return EditsSaid(); };
    ButtonPage->Refused = [this] { ReportInvalidButton(); };
    ButtonPage->ValueTaken = [this](bool ok) { Taken(ok); };
    for (int i = M::eTime; i < M::kEdits; ++i) ButtonPage->EditOf(static_cast<TEdit>(i))->installEventFilter(this);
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
    connect(this, &QDialog::finished, this, [this] { ObjReadTimer->stop(); });

    ObjReadTimer = new QTimer(this);
    ObjReadTimer->setInterval(kObjReadMs);
    connect(ObjReadTimer, &QTimer::timeout, this, &TRollDesignSetupForm::ObjReadTimerTimer);
}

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

void TRollDesignSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TRollDesignSetupForm::FormShow() {
    filling_ = true;
    model_.FormShow(*Prvek, Online);
    FillTexts();
    DevicePage->ShowPage();
    LimitLabelEdit(*LabelEdit1, *Prvek, 0);
    LabelEdit1->setText(Q(model_.ChannelName));
    filling_ = false;
    ButtonPage->setVisible(model_.Buttons.Visible);
    ButtonPage->ShowButton();
    ShowChannelValues();
    ControlGroup->SetOnline(Online);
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

void TRollDesignSetupForm::ShowChannelValues() {
    filling_ = true;
    for (size_t i = 0; i < kRows.size(); ++i) {
        const bool holds = model_.Holds[i];
        // A text that cannot be read stays for the user to mend.
        if (!notes_.Unreadable(edits_[i].Edit)) ShowEditText(*edits_[i].Edit, Q(model_.Texts[i]));
        // A byte the configuration does not hold is neither shown nor written.
        for (QWidget* w : {static_cast<QWidget*>(edits_[i].Edit), static_cast<QWidget*>(edits_[i].SpinUp),
                           static_cast<QWidget*>(edits_[i].SpinDown), static_cast<QWidget*>(ValueLabel[i])})
            w->setEnabled(holds);
    }
    filling_ = false;
    ControlGroup->ShowControl();
}

void TRollDesignSetupForm::ShowAll() {
    ShowChannelValues();
    ButtonPage->ShowButtonValues();
}

bool TRollDesignSetupForm::Taken(bool ok) {
    if (ok) ShowAll();
    NoteOutcomes();
    if (!ok) ReportFailedEdit();
    return ok;
}

void TRollDesignSetupForm::NoteOutcomes() {
    const std::array<TTypedOutcome, M::kEdits> outcomes = model_.TakeOutcomes();
    for (int i = 0; i < M::kEdits; ++i) notes_.Took(EditOf(static_cast<TEdit>(i)), outcomes[static_cast<size_t>(i)]);
}

bool TRollDesignSetupForm::EditsSaid() {
    const bool read = model_.ReadEdits();
    if (read) ShowAll();
    NoteOutcomes();
    return !notes_.Refuse();
}

void TRollDesignSetupForm::ReportFailedEdit() {
    if (model_.FailedEdit == M::kEdits) return;
    QLineEdit* edit = EditOf(model_.FailedEdit);
    // The fixed text is said with the field's name, as every refused typed value is.
    if (model_.FailedMessage) return RefuseTypedText(*this, edit, M::kBadNumberText);
    MarkFailedEdit(edit);
}

void TRollDesignSetupForm::ReportInvalidButton() { ShowMessage(design_buttons::kInvalidText, windowTitle()); }

bool TRollDesignSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !filling_ && shown_) {
        // A value still waiting is taken when its edit is left.
        if (model_.ProcessPending()) Taken(model_.EditExit());
    }
    return QDialog::eventFilter(watched, event);
}

void TRollDesignSetupForm::ObjReadTimerTimer() {
    if (model_.ProcessDue()) Taken(model_.ReadEdits());
    model_.Tick();
    ControlGroup->ShowState();
    if (!model_.ProcessPending()) ShowChannelValues();
}

void TRollDesignSetupForm::OKButtonClick() {
    // Every typed value counts: one that cannot be read, or was kept as the nearest its field
    // holds, keeps the dialog open on its edit until it is said; nothing is written meanwhile.
    if (!EditsSaid()) return;
    if (!model_.Write(*Prvek)) {
        ReportInvalidButton();
        ButtonPage->ShowButton();
        return;
    }
    ObjReadTimer->stop();
    accept();
}

const LanguageDocument* TRollDesignSetupForm::Lng() const { return Prvek->lngSoubor; }

int32_t OpenRollDesignSetup(TTOLKElement& element, bool online) {
    TRollDesignSetupForm form(QApplication::activeWindow(), element, online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void RegisterRollDesignSetupForm(TSettingsDialogRegistry& registry) {
    registry.Register(ectRollDesign, [](TTOLKElement& element, bool online, int32_t) {
        return OpenRollDesignSetup(element, online);
    });
}
