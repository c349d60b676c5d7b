#include "gui/common/spin_box_typing.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/setup/typed_value.h"
#include "gui/common/typed_field_notes.h"

namespace {

bool NumberBox(const QAbstractSpinBox& spin) {
    return qobject_cast<const QSpinBox*>(&spin) != nullptr || qobject_cast<const QDoubleSpinBox*>(&spin) != nullptr;
}

double Minimum(const QAbstractSpinBox& spin) {
    if (auto* whole = qobject_cast<const QSpinBox*>(&spin)) return whole->minimum();
    return qobject_cast<const QDoubleSpinBox*>(&spin)->minimum();
}

double Maximum(const QAbstractSpinBox& spin) {
    if (auto* whole = qobject_cast<const QSpinBox*>(&spin)) return whole->maximum();
    return qobject_cast<const QDoubleSpinBox*>(&spin)->maximum();
}

// The text without the box's prefix and suffix, as the box reads it.
QString Clean(const QAbstractSpinBox& spin, QString text) {
    const QString prefix = spin.property("prefix").toString();
    const QString suffix = spin.property("suffix").toString();
    if (!prefix.isEmpty() && text.startsWith(prefix)) text.remove(0, prefix.size());
    if (!suffix.isEmpty() && text.endsWith(suffix)) text.chop(suffix.size());
    return text.trimmed();
}

bool LoneSign(const QAbstractSpinBox& spin, const QString& clean) {
    return clean == u'-' || clean == u'+' || clean == spin.locale().negativeSign() ||
           clean == spin.locale().positiveSign();
}

// A whole number in the box's base, of any length (a double holds far more than a box shows).
bool ReadWhole(const QSpinBox& spin, QString text, double& value) {
    const int base = spin.displayIntegerBase();
    if (base == 10) text.remove(spin.locale().groupSeparator());
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(spin.locale().negativeSign())) {
        negative = true;
        text.remove(0, text.startsWith(u'-') ? 1 : spin.locale().negativeSign().size());
    } else if (text.startsWith(u'+')) {
        text.remove(0, 1);
    }
    if (text.isEmpty()) return false;
    double number = 0;
    for (const QChar c : text) {
        int digit = c.digitValue();
        const char16_t lower = c.toLower().unicode();
        if (digit < 0 && lower >= u'a' && lower <= u'z') digit = 10 + (lower - u'a');
        if (digit < 0 || digit >= base) return false;
        number = number * base + digit;
    }
    value = negative ? -number : number;
    return true;
}

// The number a clean text reads as in the box, false when it is none.
bool ReadNumber(const QAbstractSpinBox& spin, const QString& clean, double& value) {
    if (auto* whole = qobject_cast<const QSpinBox*>(&spin)) return ReadWhole(*whole, clean, value);
    bool read = false;
    value = spin.locale().toDouble(clean, &read);
    return read && std::isfinite(value);
}

// The value as the box shows it: in its base or with its decimals, with its prefix and suffix.
QString ValueText(const QAbstractSpinBox& spin, double value) {
    QString number;
    if (auto* whole = qobject_cast<const QSpinBox*>(&spin)) {
        const auto count = static_cast<qlonglong>(value);
        if (whole->displayIntegerBase() == 10)
            number = spin.locale().toString(count);
        else
            number = (count < 0 ? QStringLiteral("-") : QString()) + QString::number(std::llabs(count), whole->displayIntegerBase());
    } else {
        number = spin.locale().toString(value, 'f', qobject_cast<const QDoubleSpinBox*>(&spin)->decimals());
    }
    return spin.property("prefix").toString() + number + spin.property("suffix").toString();
}

// The box's own validator, except that a number beyond the range, or a text on its way to one (a
// lone sign, "-0", "12." before its next digit), is still being typed rather than refused: the
// key that leads there is kept.
class TTypingValidator final : public QValidator {
public:
    TTypingValidator(QAbstractSpinBox& spin, const QValidator* own) : QValidator(&spin), spin_(spin), own_(own) {}

    State validate(QString& input, int& pos) const override {
        const State state = own_ ? own_->validate(input, pos) : spin_.validate(input, pos);
        if (state != Invalid) return state;
        const QString clean = Clean(spin_, input);
        if (LoneSign(spin_, clean)) return Intermediate;
        for (const QString& text : {clean, clean + u'1'}) {
            double value = 0;
            if (ReadNumber(spin_, text, value) && (value < Minimum(spin_) || value > Maximum(spin_)))
                return Intermediate;
        }
        return Invalid;
    }
    void fixup(QString& input) const override {
        if (own_) own_->fixup(input);
    }

private:
    QAbstractSpinBox& spin_;
    const QValidator* own_;  // the box's, a child of the box like this one
};

bool TakesTyped(const QEvent* event, const QAbstractSpinBox& spin) {
    switch (event->type()) {
    // Leaving the box or hiding its page: not once the dialog itself is going, whose handlers
    // of a changed value may be gone already.
    case QEvent::FocusOut:
    case QEvent::Hide: return spin.window()->isVisible();
    case QEvent::Wheel:
    case QEvent::MouseButtonPress: return true;  // a step
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down ||
               key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    }
    default: return false;
    }
}

}  // namespace

TSpinBoxTyping::TSpinBoxTyping(QAbstractSpinBox& spin) : QObject(&spin), spin_(spin) {
    spin.installEventFilter(this);
    // Typing anew, a step or another value shown forgets the kept value; the value the watcher
    // itself sets does not. The box sets its edit's text with the edit's signals blocked: a value
    // set is heard from the box, which tells its value again when it takes a text.
    const auto forget = [this] {
        if (!taking_ && spin_.property("value").toDouble() != keptValue_) Forget();
    };
    if (auto* edit = spin.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        edit->setValidator(new TTypingValidator(spin, edit->validator()));
        connect(edit, &QLineEdit::textEdited, this, &TSpinBoxTyping::Forget);
    }
    if (auto* whole = qobject_cast<QSpinBox*>(&spin)) connect(whole, &QSpinBox::textChanged, this, forget);
    if (auto* decimals = qobject_cast<QDoubleSpinBox*>(&spin)) connect(decimals, &QDoubleSpinBox::textChanged, this, forget);
}

void TSpinBoxTyping::Keep(QAbstractSpinBox& spin) {
    if (!NumberBox(spin)) return;
    if (spin.findChild<TSpinBoxTyping*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) new TSpinBoxTyping(spin);
}

QLineEdit* TSpinBoxTyping::UnsaidKeptValue(const QWidget& dialog, const std::function<bool(const QLineEdit*)>& among,
                                           std::string& text) {
    const QList<QAbstractSpinBox*> spins = dialog.findChildren<QAbstractSpinBox*>();
    // OK pressed without leaving the box (a click that takes no focus, a shortcut) takes it too.
    for (QAbstractSpinBox* spin : spins) {
        Keep(*spin);
        if (auto* typing = spin->findChild<TSpinBoxTyping*>(QString(), Qt::FindDirectChildrenOnly); typing && spin->isEnabled())
            typing->Take();
    }
    for (QAbstractSpinBox* spin : spins) {
        auto* typing = spin->findChild<TSpinBoxTyping*>(QString(), Qt::FindDirectChildrenOnly);
        auto* edit = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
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
    if (watched == &spin_ && TakesTyped(event, spin_)) Take();
    return QObject::eventFilter(watched, event);
}

void TSpinBoxTyping::Take() {
    const QString typedText = spin_.text();
    QString text = typedText;
    int pos = 0;
    if (spin_.validate(text, pos) == QValidator::Acceptable) return;
    double typed = 0;
    // An empty text or a lone sign is no number: the box shows its value again, as it does.
    if (!ReadNumber(spin_, Clean(spin_, typedText), typed)) return;
    const double min = Minimum(spin_);
    const double max = Maximum(spin_);
    const double kept = std::clamp(typed, min, max);
    taking_ = true;
    spin_.setProperty("value", kept);
    taking_ = false;
    if (kept == typed) return;  // a number the box refused only for its form ("-0")
    const TTypedOutcome outcome = TypedKept(typedText.toStdString(), ValueText(spin_, min).toStdString(),
                                            ValueText(spin_, max).toStdString(), ValueText(spin_, kept).toStdString());
    if (kept_.empty()) hint_ = spin_.toolTip();
    kept_ = outcome.Text;
    keptValue_ = kept;
    said_ = false;
    spin_.setToolTip(QString::fromStdString(kept_));
}

void TSpinBoxTyping::Forget() {
    if (kept_.empty()) return;
    kept_.clear();
    spin_.setToolTip(hint_);
}

bool RefuseKeptSpinValue(const QWidget& dialog, const QWidget* area) {
    TTypedFieldNotes notes(dialog);
    if (area == nullptr) return notes.Refuse();
    return notes.Refuse([area](const QLineEdit* edit) { return area->isAncestorOf(edit); });
}

bool TSpinBoxKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched)) TSpinBoxTyping::Keep(*spin);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
