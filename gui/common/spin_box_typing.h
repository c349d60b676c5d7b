#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QAbstractSpinBox;
class QLineEdit;
class QWidget;

// A number typed into a spin box beyond its range is kept as the nearest value the box holds, and
// the box's hint says so until the value changes again; Qt alone would put the previous value back
// without a word. The dialog says it once at OK (TTypedFieldNotes::Refuse asks UnsaidKeptValue).
class TSpinBoxTyping final : public QObject {
    Q_OBJECT
public:
    // Watches the spin box; the watcher lives as long as the box.
    static void Keep(QAbstractSpinBox& spin);
    // The edit of the first spin box of the dialog whose kept value was not said yet (`among` may
    // limit the boxes by their edits), null when none; `text` gets the words to say. It counts as
    // said from now on.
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
    QString hint_;        // the box's own hint, put back when the kept value goes
    std::string kept_;    // the words of a kept value, empty when none
    bool said_ = false;
    bool taking_ = false;
};
