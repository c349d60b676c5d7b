#pragma once
#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "core/setup/typed_value.h"

class QLineEdit;
class QObject;
class QTabBar;
class QTimer;
class QWidget;

// A typed value waiting for a pause in typing before the dialog takes it. Whether one waits is kept
// here, not read from the timer: a single-shot timer is no longer active when its timeout is
// delivered, so a taker that asked the timer would find nothing at the very moment it is due. The
// timer's timeout, leaving the field, a step, a tab change and OK all take the value through Take,
// and so go one way.
class TTypedWait {
public:
    // The timer is made here, a single-shot child of `owner` with the pause `ms`; the dialog
    // connects its timeout to its taker.
    TTypedWait(QObject* owner, int ms);
    QTimer* Timer() const { return timer_; }
    // A key typed into the field of `tag`: the pause is counted anew.
    void Typed(int tag = 0);
    bool Waiting() const { return waiting_; }
    // Ends the wait and gives the tag of the field that waited; false when none waited.
    bool Take(int& tag);
    bool Take() {
        int tag = 0;
        return Take(tag);
    }

private:
    QTimer* timer_;
    int tag_ = 0;
    bool waiting_ = false;
};

// The typed fields of one dialog whose text was not taken as typed. A text that cannot be read
// stays in its red field (the focus is left where the user put it); a value kept as the nearest its field holds has its hint say
// so. Refuse() is asked at OK, and before a page change that would show other values in the same
// fields: it says the first of them in a message (RefuseTypedText) and the dialog stays on that
// field. An unreadable text is refused until it is typed anew; a kept value is said once, also
// one kept by a spin box of the dialog (TSpinBoxTyping).
class TTypedFieldNotes {
public:
    explicit TTypedFieldNotes(const QWidget& dialog) : dialog_(dialog) {}

    // Typing into the edit anew forgets its note.
    void Watch(QLineEdit* edit);
    // What became of the edit's text when the dialog took it. A text taken as typed changes no
    // note: a value the dialog reads again is no new word of the user.
    void Took(QLineEdit* edit, const TTypedOutcome& outcome);
    // The edit shows a value anew (a spin step, another channel): its note goes.
    void Forget(QLineEdit* edit);
    void ForgetAll();
    // Whether the edit holds a text that cannot be read: the dialog leaves its text as it is.
    bool Unreadable(const QLineEdit* edit) const;
    // At OK or a page change: says the first note in a message and keeps the dialog on its field;
    // true when one was said (the dialog goes no further). `among` limits it to some fields (a
    // command that uses only those).
    bool Refuse(const std::function<bool(const QLineEdit*)>& among = {});
    // Asked when `bar` has just changed from the tab `left`: `check` takes what waits in the
    // edits and says the first field the page cannot leave (as Refuse); true when it said one.
    // Meanwhile the bar shows the tab being left, and a refused change keeps it there, so that the
    // message is read beside its field. True when refused.
    static bool RefuseTabChange(QTabBar& bar, int left, const std::function<bool()>& check);

private:
    struct TNote {
        QPointer<QLineEdit> Edit;
        TTypedOutcome Outcome;
        QString Hint;       // the edit's own hint, put back when the note goes
        bool Told = false;  // a kept value said in a message: OK takes it now
    };
    TNote* NoteOf(const QLineEdit* edit);
    // A number typed into a spin box beyond its range and kept as the nearest (TSpinBoxTyping).
    bool RefuseKeptSpinValue(const std::function<bool(const QLineEdit*)>& among);
    void Drop(size_t index);

    const QWidget& dialog_;
    std::vector<TNote> notes_;
};
