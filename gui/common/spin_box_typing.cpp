#include "gui/common/spin_box_typing.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "core/setup/typed_value.h"

namespace {

// The value as the box shows its range: with its decimals, or whole.
QString ValueText(const QAbstractSpinBox& spin, double value) {
    const QVariant decimals = spin.property("decimals");
    if (decimals.isValid()) return spin.locale().toString(value, 'f', decimals.toInt());
    return spin.locale().toString(static_cast<qlonglong>(value));
}

}  // namespace

TSpinBoxTyping::TSpinBoxTyping(QAbstractSpinBox& spin) : QObject(&spin), spin_(spin), hint_(spin.toolTip()) {
    spin.installEventFilter(this);
    // Typing anew or a step forgets the kept value; the text the watcher itself sets does not.
    if (auto* edit = spin.findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!taking_) Forget();
        });
}

void TSpinBoxTyping::Keep(QAbstractSpinBox& spin) {
    if (spin.findChild<TSpinBoxTyping*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) new TSpinBoxTyping(spin);
}

QLineEdit* TSpinBoxTyping::UnsaidKeptValue(const QWidget& dialog, const std::function<bool(const QLineEdit*)>& among,
                                           std::string& text) {
    for (QAbstractSpinBox* spin : dialog.findChildren<QAbstractSpinBox*>()) {
        auto* typing = spin->findChild<TSpinBoxTyping*>(QString(), Qt::FindDirectChildrenOnly);
        auto* edit = spin->findChild<QLineEdit*>();
        if (!typing || !edit || typing->kept_.empty() || typing->said_ || !spin->isEnabled()) continue;
        if (among && !among(edit)) continue;
        typing->said_ = true;
        text = typing->kept_;
        return edit;
    }
    return nullptr;
}

bool TSpinBoxTyping::eventFilter(QObject* watched, QEvent* event) {
    // Before the box's own handling, which would put the previous value back.
    if (event->type() == QEvent::FocusOut) Take();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) Take();
    }
    return QObject::eventFilter(watched, event);
}

void TSpinBoxTyping::Take() {
    const QString typedText = spin_.text();
    QString text = typedText;
    int pos = 0;
    if (spin_.validate(text, pos) == QValidator::Acceptable) return;
    bool read = false;
    // The text without prefix and suffix: a number box has it, a date or time box has none.
    const QVariant clean = spin_.property("cleanText");
    const double typed = clean.isValid() ? spin_.locale().toDouble(clean.toString(), &read) : 0;
    const QVariant minimum = spin_.property("minimum");
    const QVariant maximum = spin_.property("maximum");
    // An empty text or a lone sign is no number: the box shows its value again, as it does.
    if (!read || !minimum.isValid() || !maximum.isValid()) return;
    const double min = minimum.toDouble();
    const double max = maximum.toDouble();
    if (typed >= min && typed <= max) return;
    const double kept = std::clamp(typed, min, max);
    taking_ = true;
    spin_.setProperty("value", kept);
    taking_ = false;
    const TTypedOutcome outcome =
        TypedKept(typedText.toStdString(), ValueText(spin_, min).toStdString(), ValueText(spin_, max).toStdString(),
                  ValueText(spin_, kept).toStdString());
    kept_ = outcome.Text;
    said_ = false;
    spin_.setToolTip(QString::fromStdString(kept_));
}

void TSpinBoxTyping::Forget() {
    if (kept_.empty()) return;
    kept_.clear();
    spin_.setToolTip(hint_);
}
