#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QAbstractSpinBox;
class QEvent;
class QLineEdit;
class QWidget;

// A number typed into a spin box is kept as typed while it is typed, also beyond the box's
// range (Qt alone drops the key that leads there, so "150" in a box of 8..128 stays "15"). When
// the box takes it (focus leaves, Return, a step, its page hidden, or the dialog's OK) a number
// beyond the range becomes the nearest value the box holds, and the box's hint says so until
// the value changes again; Qt alone would put the previous value back without a word. The dialog
// says it once at OK (TTypedFieldNotes::Refuse asks UnsaidKeptValue). Date and time boxes are
// left as Qt makes them: their fields take only what they can hold.
class TSpinBoxTyping final : public QObject {
    Q_OBJECT
public:
    // Watches a number spin box (QSpinBox, QDoubleSpinBox); the watcher lives as long as the box.
    // Any other box is left alone.
    static void Keep(QAbstractSpinBox& spin);
    // Takes what waits typed in the dialog's number spin boxes, then answers the edit of the
    // first of them whose kept value was not said yet (`among` may limit the boxes by their
    // edits), null when none; `text` gets the words to say. It counts as said from now on.
    static QLineEdit* UnsaidKeptValue(const QWidget& dialog, const std::function<bool(const QLineEdit*)>& among,
                                      std::string& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TSpinBoxTyping(QAbstractSpinBox& spin);
    // Takes a text the box would put back: a number beyond the range becomes the nearest value.
    void Take();
    void Forget();

    QAbstractSpinBox& spin_;
    QString hint_;        // the box's own hint while a kept value is in it
    std::string kept_;    // the words of a kept value, empty when none
    double keptValue_ = 0;
    bool said_ = false;
    bool taking_ = false;
};

// OK, or a command, of a dialog without typed-field notes of its own: says the first value one of
// its spin boxes (those within `area` when given) kept and did not say yet, as
// TTypedFieldNotes::Refuse does; true when it said one (the dialog stays on the box).
bool RefuseKeptSpinValue(const QWidget& dialog, const QWidget* area = nullptr);

// Installed on the application: every number spin box of every dialog is watched by a
// TSpinBoxTyping before the first key reaches it.
class TSpinBoxKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
