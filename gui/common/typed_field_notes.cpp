#include "gui/common/typed_field_notes.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "gui/common/spin_box_typing.h"
#include "gui/common/validated_edits.h"

namespace {

// Brings the tab pages that hold the edit to the front, so that the field said is seen.
void ShowPagesOf(QWidget* edit) {
    for (QWidget* w = edit; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->currentWidget() != w) tabs->setCurrentWidget(w);
    }
}

}  // namespace

TTypedWait::TTypedWait(QObject* owner, int ms) : timer_(new QTimer(owner)) {
    timer_->setSingleShot(true);
    timer_->setInterval(ms);
}

void TTypedWait::Typed(int tag) {
    tag_ = tag;
    waiting_ = true;
    timer_->start();
}

bool TTypedWait::Take(int& tag) {
    timer_->stop();
    if (!waiting_) return false;
    waiting_ = false;
    tag = tag_;
    return true;
}

void TTypedFieldNotes::Watch(QLineEdit* edit) {
    if (edit == nullptr) return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit] { Forget(edit); });
}

TTypedFieldNotes::TNote* TTypedFieldNotes::NoteOf(const QLineEdit* edit) {
    for (TNote& note : notes_)
        if (note.Edit == edit) return &note;
    return nullptr;
}

void TTypedFieldNotes::Took(QLineEdit* edit, const TTypedOutcome& outcome) {
    if (edit == nullptr || outcome.Take == TTypedTake::Taken) return;
    TNote* note = NoteOf(edit);
    if (note == nullptr) {
        notes_.push_back({edit, {}, edit->toolTip()});
        note = &notes_.back();
    }
    note->Outcome = outcome;
    note->Told = false;
    if (outcome.Take == TTypedTake::Unreadable) {
        // Red until OK or a page change says it; the focus stays where the user put it, so that
        // keys typed into another field meanwhile land there.
        SetEditBackground(edit, false);
        edit->setToolTip(note->Hint);
    } else {
        SetEditBackground(edit, true);
        edit->setToolTip(QString::fromStdString(outcome.Text));
    }
}

void TTypedFieldNotes::Drop(size_t index) {
    TNote& note = notes_[index];
    if (QLineEdit* edit = note.Edit) {
        SetEditBackground(edit, true);
        edit->setToolTip(note.Hint);
    }
    notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TTypedFieldNotes::Forget(QLineEdit* edit) {
    for (size_t i = 0; i < notes_.size(); ++i)
        if (notes_[i].Edit == edit) return Drop(i);
}

void TTypedFieldNotes::ForgetAll() {
    while (!notes_.empty()) Drop(notes_.size() - 1);
}

bool TTypedFieldNotes::Unreadable(const QLineEdit* edit) const {
    for (const TNote& note : notes_)
        if (note.Edit == edit) return note.Outcome.Take == TTypedTake::Unreadable;
    return false;
}

bool TTypedFieldNotes::Refuse(const std::function<bool(const QLineEdit*)>& among) {
    // A field that went away or was disabled since holds nothing the dialog would write.
    for (size_t i = notes_.size(); i-- > 0;)
        if (!notes_[i].Edit || !notes_[i].Edit->isEnabled()) Drop(i);
    TNote* said = nullptr;
    for (TNote& note : notes_) {
        if (among && !among(note.Edit)) continue;
        if (note.Outcome.Take == TTypedTake::Unreadable) {
            said = &note;
            break;
        }
        if (!note.Told && !said) said = &note;
    }
    if (said == nullptr) return RefuseKeptSpinValue(among);
    said->Told = true;
    // Copied: the message runs the event loop, where a timer may take a value and add a note.
    const QPointer<QLineEdit> edit = said->Edit;
    const std::string text = said->Outcome.Text;
    if (said->Outcome.Take == TTypedTake::Unreadable) {
        SetEditBackground(edit, false);
        ShowPagesOf(edit);
        RefuseTypedText(dialog_, edit, text);
        return true;
    }
    // No field waits to be mended: every value kept is said in one message, once.
    std::vector<std::pair<QLineEdit*, std::string>> kept = {{edit, text}};
    for (TNote& note : notes_) {
        if (&note == said || note.Told || (among && !among(note.Edit))) continue;
        note.Told = true;
        kept.emplace_back(note.Edit, note.Outcome.Text);
    }
    ShowPagesOf(edit);
    RefuseTypedTexts(dialog_, kept);
    return true;
}

bool TTypedFieldNotes::RefuseKeptSpinValue(const std::function<bool(const QLineEdit*)>& among) {
    std::string text;
    QLineEdit* edit = TSpinBoxTyping::UnsaidKeptValue(dialog_, among, text);
    if (edit == nullptr) return false;
    ShowPagesOf(edit);
    RefuseTypedText(dialog_, edit, text);
    return true;
}

bool TTypedFieldNotes::RefuseTabChange(QTabBar& bar, int left, const std::function<bool()>& check) {
    const int clicked = bar.currentIndex();
    if (clicked == left) return false;
    const QSignalBlocker block(&bar);
    bar.setCurrentIndex(left);
    if (check()) return true;
    bar.setCurrentIndex(clicked);
    return false;
}
