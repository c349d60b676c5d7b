/*
 * Asks for the service password in a small dialog and reports through two channels. The dialog
 * result says whether the entry was the password, and PassString holds what was typed. Letters are
 * changed to upper case during typing, so the comparison on OK sees the converted text.
 */
#include "gui/app/pass_form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include "core/model/language.h"
#include "core/workspace/service_box.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/common/star_mask_style.h"

namespace {

constexpr int kEditWidth = 180;

// Letters become upper case as they are typed.
class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the input in place and accepts any text, so it converts without ever blocking a
    // key; pasted text passes through it too.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

TPassForm::TPassForm(QWidget* owner) : QDialog(owner) {
    setObjectName("PassForm");
    setWindowTitle(QStringLiteral("Servisní heslo"));
    auto* layout = new QVBoxLayout(this);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PassEdit = new QLineEdit(this);
    PassEdit->setObjectName("PassEdit");
    PassEdit->setMinimumWidth(kEditWidth);
    MakeStarPasswordField(*PassEdit);
    // QLineEdit does not take ownership of a validator; the field as its parent deletes it.
    PassEdit->setValidator(new UpperCaseValidator(PassEdit));
    layout->addWidget(PassEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    OKButton->setText(QString::fromStdString(LngText(nullptr, "Buttons/OK")));
    CancelButton->setText(QString::fromStdString(LngText(nullptr, "Buttons/Cancel")));
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TPassForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        PassString.clear();
        reject();
    });
}

void TPassForm::OKButtonClick() {
    // Stored before the check, so that an entry that is not the password still reaches the caller
    // after reject.
    PassString = PassEdit->text().toStdString();
    if (IsServicePassword(PassString)) accept();
    else reject();
}
