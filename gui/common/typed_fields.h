#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "core/setup/typed_value.h"
#include "gui/common/typed_field_notes.h"

class QEvent;
class QLineEdit;
class QTabBar;
class QTimer;
class QWidget;

// The one road of a typed field's text into a value. A dialog declares each field once with the
// core function that takes its text (which parses it, checks its range and stores it); from then
// on the binding alone takes it, whatever asks: a pause in typing, leaving the field, a step, a
// tab change, a command, OK. Each take has one outcome (TTypedOutcome): taken as typed;
// unreadable, the field red until OK or a page change says it naming the field; beyond the
// range, the nearest value kept, the field showing it once it is left and OK saying it once.
// While the user types into a field its text is never replaced: a value the dialog shows there
// meanwhile waits until the field is left.
class TTypedFields final : public QObject {
    Q_OBJECT
public:
    // Takes a typed text: parses it, stores the value (or the nearest the field holds) and says how.
    using TTake = std::function<TTypedOutcome(const std::string& text)>;

    // pauseMs > 0: a pause in typing that long takes what was typed (the field keeps its text).
    explicit TTypedFields(QWidget& dialog, int pauseMs = 0);

    // The typing pause (as the constructor's pauseMs), for a page that brings its fields later.
    void SetPause(int pauseMs);

    // Declares a typed field. `taken`, when given, runs after each take that read the text, so
    // that the dialog shows what follows from the value (it shows values through Show). `steps`,
    // when given, declares that the device holds the value in steps: a number taken as typed that
    // the field then shows as another is said as kept at that step (TypedOnStep).
    void Bind(QLineEdit& edit, TTake take, std::function<void()> taken = {}, TTypedStepRead steps = {});
    bool Bound(const QLineEdit& edit) const;

    // Shows a value in a bound field (or any edit). A text that could not be read stays for the
    // user to mend; a field being typed into keeps its text until it is left.
    void Show(QLineEdit& edit, const QString& text);
    // The field shows a value anew whatever it held (another channel, a step): its note goes.
    void Reset(QLineEdit& edit, const QString& text);
    void ResetAll();

    // Takes what waits typed in the field, or in every field; a field not typed into is not taken
    // again (a value shown is no word of the user).
    void Take(QLineEdit& edit);
    void TakeAll();
    bool Waiting() const;
    bool Waiting(const QLineEdit& edit) const;

    // OK or a command: takes what waits, then says the first field whose text was not taken as
    // typed (also a spin box's kept value) and keeps the dialog on it; true when one was said.
    // `among` limits it to some fields (a command that uses only those).
    bool Refuse(const std::function<bool(const QLineEdit*)>& among = {});
    // A tab of `bar` was just chosen, `left` being the tab before: the page left keeps the front
    // while one of its fields is said (Refuse). True when the change was refused.
    bool RefuseTabChange(QTabBar& bar, int left);

    TTypedFieldNotes& Notes() { return notes_; }
    QTimer* PauseTimer() const { return pause_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TField {
        QPointer<QLineEdit> Edit;
        TTake TakeText;
        std::function<void()> Taken;
        TTypedStepRead Steps;
        bool Typed = false;     // typed into since last taken
        bool Edited = false;    // holds the user's text: typed into since a value was last put in
        bool Showing = false;   // a value waits to be shown once the field is left
        QString Shown;
    };
    TField* FieldOf(const QLineEdit* edit);
    const TField* FieldOf(const QLineEdit* edit) const;
    void TakeField(TField& field);
    void ShowWaiting(TField& field);
    // A text taken as typed into a field of steps: what the field shows now says whether it was kept.
    void NoteStep(TField& field, const std::string& typed);
    static bool BeingTyped(const TField& field);

    QWidget& dialog_;
    TTypedFieldNotes notes_;
    QTimer* pause_ = nullptr;
    std::vector<TField> fields_;
    bool taking_ = false;
};
