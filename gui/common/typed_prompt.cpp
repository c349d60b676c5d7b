/*
 * Builds a modal dialog with one edit on the stack, lets a TTypedFields binding take its text, and
 * returns once the dialog has closed. OK goes through Refuse, which first takes what still waits
 * in the edit; Cancel rejects at once and takes nothing itself.
 */
#include "gui/common/typed_prompt.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

#include "core/model/language.h"
#include "gui/common/ok_cancel_buttons.h"

namespace {

constexpr int kEditWidth = 260;

}  // namespace

bool AskTypedValue(QWidget* parent, const QString& title, const QString& prompt, const QString& text,
                   TTypedFields::TTake take) {
    QDialog dialog(parent);
    dialog.setObjectName("TypedPrompt");
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(prompt, &dialog);
    auto* edit = new QLineEdit(text, &dialog);
    edit->setObjectName("ValueEdit");
    edit->setMinimumWidth(kEditWidth);
    edit->selectAll();
    // The prompt names the field wherever its text is refused.
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(dialog, *buttons);
    okCancel.OK->setText(QString::fromStdString(LngText(nullptr, "Buttons/OK")));
    okCancel.Cancel->setText(QString::fromStdString(LngText(nullptr, "Buttons/Cancel")));
    layout->addLayout(buttons);

    // Written at each take, so it holds the outcome of the last one. Offered text that is not
    // typed into is not taken, so OK over it leaves this false.
    bool read = false;
    // Declared after the dialog and so destroyed before it, while the window it refers to still
    // exists.
    TTypedFields fields(dialog);
    fields.Bind(*edit, [&read, take = std::move(take)](const std::string& typed) {
        const TTypedOutcome outcome = take(typed);
        read = outcome.Read();
        return outcome;
    });
    QObject::connect(okCancel.OK, &QPushButton::clicked, &dialog, [&dialog, &fields] {
        if (!fields.Refuse()) dialog.accept();
    });
    QObject::connect(okCancel.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted && read;
}
