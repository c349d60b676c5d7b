/*
 * Runs a modal password dialog whose rows and checks follow a set of option flags. PassSetupDialog
 * resolves the options, puts the old password aside, runs the form and copies an entry back only
 * after OK. The form builds its controls first and applies the options second, because the options
 * act on rows that must already exist. A click on OK asks PassSetupOkVerdict, which either lets
 * the dialog close or names the problem, and the field to mend then gets the focus and a hint.
 * While the user types, the repeat field is compared with the new password and recoloured.
 */
#include "gui/common/ok_cancel_buttons.h"
#include "gui/main/pass_setup_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <string>

#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/xml_helpers.h"
#include "gui/common/bgr_color.h"
#include "gui/common/star_mask_style.h"

namespace {

// Colours are written blue first, as BgrToQColor expects: 0xF0CAA6 is blue 240, green 202, red
// 166, and 0x0000FF is pure red.
constexpr uint32_t clRed = 0x0000FF;
constexpr uint32_t clSkyBlue = 0xF0CAA6;
constexpr int kEditWidth = 200;
// Wide enough for a prompt of a few words on one line.
constexpr int kPromptWidth = 280;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Changes a copy of the palette and sets it back, because palette() gives read-only access and
// only setPalette makes the field repaint.
void SetBase(QLineEdit& edit, const QColor& colour) {
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, colour);
    edit.setPalette(palette);
}

// Reads Base, the background of text fields, from the dialog. SetBase changes only the fields' own
// palettes, so this colour stays available for putting a marked field back to normal.
QColor WindowColour(const QWidget& widget) { return widget.palette().color(QPalette::Base); }
QColor ButtonFaceColour(const QWidget& widget) { return widget.palette().color(QPalette::Button); }

}  // namespace

TPassSetupForm::TPassSetupForm(QWidget* owner, const QString& caption, const TPassSetupView& view,
                               const std::string& oldPass)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), OldPass(oldPass), PassOptions(view.options) {
    setObjectName("PassSetupForm");
    setWindowTitle(caption);
    BuildControls();
    ApplyOptions(QString::fromStdString(view.prompt));
}

void TPassSetupForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // The dialog keeps to its size hint, so it shrinks around the rows that ApplyOptions leaves
    // visible and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PromptLabel = new QLabel(this);
    PromptLabel->setObjectName("PromptLabel");
    PromptLabel->setAlignment(Qt::AlignCenter);
    PromptLabel->setWordWrap(true);
    PromptLabel->setMinimumWidth(kPromptWidth);
    layout->addWidget(PromptLabel);

    fields_ = new QFormLayout;
    // The label and edit pointers come in by reference, so the new widgets land straight in the
    // form's members.
    const auto addField = [&](const char* labelName, const char* editName, QLabel*& label, QLineEdit*& edit) {
        label = new QLabel(this);
        label->setObjectName(labelName);
        edit = new QLineEdit(this);
        edit->setObjectName(editName);
        MakeStarPasswordField(*edit);
        edit->setMinimumWidth(kEditWidth);
        fields_->addRow(label, edit);
    };
    addField("CurrPassLabel", "CurrPassEdit", CurrPassLabel, CurrPassEdit);
    addField("NewPassLabel", "NewPassEdit", NewPassLabel, NewPassEdit);
    addField("RepPassLabel", "RepPassEdit", RepPassLabel, RepPassEdit);
    layout->addLayout(fields_);
    layout->addSpacing(4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    OKButton->setText(Q(LngText(nullptr, "Buttons/OK")));
    CancelButton->setText(Q(LngText(nullptr, "Buttons/Cancel")));
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &TPassSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A field refused as too long looks normal again once it is changed.
    for (QLineEdit* edit : {CurrPassEdit, NewPassEdit})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            // The hint doubles as the sign that OK refused this field, so a field without one is
            // left alone. The repeat field is not in this loop because RepPassEditChange recolours
            // it.
            if (edit->toolTip().isEmpty()) return;
            edit->setToolTip({});
            SetBase(*edit, WindowColour(*this));
        });
}

void TPassSetupForm::ApplyOptions(const QString& prompt) {
    PromptLabel->setText(prompt);
    PromptLabel->setVisible(!prompt.isEmpty());
    const bool current = PassOptions.Has(poCurrentPass);
    const bool fresh = PassOptions.Has(poNewPass);
    // Works on the label and the field of a row together, so the later hiding of labels has to
    // come after these three calls.
    fields_->setRowVisible(CurrPassEdit, current);
    fields_->setRowVisible(NewPassEdit, fresh);
    // The repeat row needs both flags: poRepeatNewPass without poNewPass shows no row.
    fields_->setRowVisible(RepPassEdit, fresh && PassOptions.Has(poRepeatNewPass));
    // Without labels the fields stand alone.
    const bool labels = PassOptions.Has(poLabels);
    if (labels) {
        CurrPassLabel->setText(Q(LngText(nullptr, "PasswordSetup/CurrentPassword")));
        NewPassLabel->setText(Q(LngText(nullptr, "PasswordSetup/NewPassword")));
        RepPassLabel->setText(Q(LngText(nullptr, "PasswordSetup/RepeatNewPassword")));
    } else {
        for (QLabel* label : {CurrPassLabel, NewPassLabel, RepPassLabel}) label->hide();
    }
    if (PassOptions.Has(poRepeatNewPass)) {
        // Either field can make or break the match, so both report to the same handler. It first
        // runs on a change of text, and until then the repeat field's colour and the OK button
        // stay as built.
        connect(NewPassEdit, &QLineEdit::textChanged, this, &TPassSetupForm::RepPassEditChange);
        connect(RepPassEdit, &QLineEdit::textChanged, this, &TPassSetupForm::RepPassEditChange);
    }
}

void TPassSetupForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus is chosen here and not in the constructor, because isVisible() is false for a
    // child until its window is shown.
    if (CurrPassEdit->isVisible()) CurrPassEdit->setFocus();
    else if (NewPassEdit->isVisible()) NewPassEdit->setFocus();
}

// The new password wins over the current one when the options ask for both. The text is returned
// unchecked, so call this only after the dialog was accepted.
std::string TPassSetupForm::Result() const {
    const QLineEdit* field = PassSetupResultIsNew(PassOptions) ? NewPassEdit : CurrPassEdit;
    return field->text().toStdString();
}

// Selecting the text lets the next key replace the refused entry. Without red the field's colour
// stays as it is.
void TPassSetupForm::MarkField(QLineEdit& edit, bool red) {
    if (red) SetBase(edit, BgrToQColor(clRed));
    edit.selectAll();
    edit.setFocus();
}

// Only Accept closes the dialog. The other verdicts return with it still open, so the user can
// correct the entry and press OK again.
void TPassSetupForm::OKButtonClick() {
    // The texts of hidden rows are passed too, so the options go along with them.
    const TPassSetupTexts texts{OldPass, CurrPassEdit->text().toStdString(), NewPassEdit->text().toStdString(),
                                RepPassEdit->text().toStdString()};
    switch (PassSetupOkVerdict(PassOptions, texts)) {
        case TPassSetupVerdict::Accept:
            accept();
            return;
        case TPassSetupVerdict::CurrentMismatch:
            MarkField(*CurrPassEdit, false);
            SayWhy(*CurrPassEdit, LngText(nullptr, "PasswordSetup/CurrentMismatch"));
            return;
        case TPassSetupVerdict::RepeatMismatch:
            MarkField(*RepPassEdit, true);
            SayWhy(*RepPassEdit, LngText(nullptr, "PasswordSetup/RepeatMismatch"));
            return;
        case TPassSetupVerdict::CurrentTooLong:
        case TPassSetupVerdict::NewTooLong: {
            // Both verdicts mark the field whose text Result() would hand back, picked with the
            // same test.
            QLineEdit& field = PassSetupResultIsNew(PassOptions) ? *NewPassEdit : *CurrPassEdit;
            MarkField(field, true);
            SayWhy(field, LngGetTextRepl(nullptr, "PasswordSetup/TooLong", "%n", std::to_string(kScramblePassMaxChars)));
            return;
        }
    }
}

// Why OK did not close the dialog, under the field to mend and in its hint.
void TPassSetupForm::SayWhy(QLineEdit& field, const std::string& text) {
    const QString why = QString::fromStdString(text);
    // Set before the tip is shown, as the textEdited handler relies on it to know that the field
    // was refused. It also keeps the reason readable on hovering after the tip has gone.
    field.setToolTip(why);
    // showText takes screen coordinates; the point is the field's lower left corner.
    QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), why, &field);
}

// With poRepeatNewCheck, "abc" against "ab" turns the repeat field blue and disables OK, and
// typing the "c" restores both. Without that flag a difference changes neither the normal colour
// nor the button.
void TPassSetupForm::RepPassEditChange() {
    const bool check = PassOptions.Has(poRepeatNewCheck);
    if (NewPassEdit->text() != RepPassEdit->text()) {
        SetBase(*RepPassEdit, check ? BgrToQColor(clSkyBlue) : WindowColour(*this));
        if (check) OKButton->setEnabled(false);
        return;
    }
    // Two empty fields also count as equal: the repeat field is then shown in the button colour,
    // while OK stays available.
    SetBase(*RepPassEdit, NewPassEdit->text().isEmpty() ? ButtonFaceColour(*this) : WindowColour(*this));
    if (check) OKButton->setEnabled(true);
}

int PassSetupDialog(QWidget* owner, const std::string& caption, const std::string& prompt, std::string& pass,
                    TPassOptions options) {
    const TPassSetupView view = ResolvePassSetup(options, prompt);
    // pass carries the old password in and the result out, so it is copied before it is cleared.
    // Clearing it first means that a cancelled dialog leaves it empty.
    const std::string oldPass = pass;
    pass.clear();
    TPassSetupForm form(owner, QString::fromStdString(caption), view, oldPass);
    // Escape or closing the window ends as mrCancel as well, since only accept() gives Accepted.
    const int result = form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    if (result == mrOk) pass = form.Result();
    return result;
}
