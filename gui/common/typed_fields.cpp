#include "gui/common/typed_fields.h"

#include <QEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <utility>

TTypedFields::TTypedFields(QWidget& dialog, int pauseMs) : QObject(&dialog), dialog_(dialog), notes_(dialog) {
    SetPause(pauseMs);
}

void TTypedFields::SetPause(int pauseMs) {
    if (pauseMs <= 0) return;
    if (pause_ == nullptr) {
        pause_ = new QTimer(this);
        pause_->setSingleShot(true);
        connect(pause_, &QTimer::timeout, this, &TTypedFields::TakeAll);
    }
    pause_->setInterval(pauseMs);
}

void TTypedFields::Bind(QLineEdit& edit, TTake take, std::function<void()> taken, TTypedStepRead steps) {
    if (TField* known = FieldOf(&edit)) {
        known->TakeText = std::move(take);
        known->Taken = std::move(taken);
        known->Steps = std::move(steps);
        return;
    }
    TField field;
    field.Edit = &edit;
    field.TakeText = std::move(take);
    field.Taken = std::move(taken);
    field.Steps = std::move(steps);
    fields_.push_back(std::move(field));
    edit.installEventFilter(this);
    QLineEdit* bound = &edit;
    connect(&edit, &QLineEdit::textEdited, this, [this, bound] {
        TField* typed = FieldOf(bound);
        if (typed == nullptr) return;
        typed->Typed = true;
        typed->Edited = true;
        // A new word of the user: what was said of the old text goes.
        notes_.Forget(bound);
        if (pause_) pause_->start();
    });
}

bool TTypedFields::Bound(const QLineEdit& edit) const { return FieldOf(&edit) != nullptr; }

TTypedFields::TField* TTypedFields::FieldOf(const QLineEdit* edit) {
    for (TField& field : fields_)
        if (field.Edit == edit) return &field;
    return nullptr;
}

const TTypedFields::TField* TTypedFields::FieldOf(const QLineEdit* edit) const {
    for (const TField& field : fields_)
        if (field.Edit == edit) return &field;
    return nullptr;
}

// Taken or not, the user's text stays in the field until the field is left or a value is put in
// anew (Reset): a take's rounding or a kept value shown under the cursor would change what is typed.
bool TTypedFields::BeingTyped(const TField& field) { return field.Edit && field.Edit->hasFocus() && field.Edited; }

void TTypedFields::Show(QLineEdit& edit, const QString& text) {
    if (notes_.Unreadable(&edit)) return;
    TField* field = FieldOf(&edit);
    if (field && BeingTyped(*field)) {
        field->Showing = true;
        field->Shown = text;
        return;
    }
    if (field) field->Showing = false;
    if (edit.text() != text) edit.setText(text);
}

void TTypedFields::Reset(QLineEdit& edit, const QString& text) {
    notes_.Forget(&edit);
    if (TField* field = FieldOf(&edit)) {
        field->Typed = false;
        field->Edited = false;
        field->Showing = false;
    }
    if (edit.text() != text) edit.setText(text);
}

void TTypedFields::ResetAll() {
    notes_.ForgetAll();
    for (TField& field : fields_) {
        field.Typed = false;
        field.Edited = false;
        field.Showing = false;
    }
}

void TTypedFields::ShowWaiting(TField& field) {
    if (!field.Showing || !field.Edit) return;
    field.Showing = false;
    field.Edited = false;
    if (!notes_.Unreadable(field.Edit) && field.Edit->text() != field.Shown) field.Edit->setText(field.Shown);
}

void TTypedFields::TakeField(TField& field) {
    if (!field.Typed || !field.Edit || !field.TakeText || taking_) return;
    field.Typed = false;
    taking_ = true;
    QPointer<QLineEdit> edit = field.Edit;
    const std::string typed = edit->text().toStdString();
    const TTypedOutcome outcome = field.TakeText(typed);
    taking_ = false;
    if (!edit) return;
    notes_.Took(edit, outcome);
    // The field may have gone meanwhile; look it up again.
    TField* again = FieldOf(edit);
    if (again == nullptr || !outcome.Read()) return;
    if (outcome.Take == TTypedTake::Kept && !outcome.Shown.empty()) {
        again->Showing = true;
        again->Shown = QString::fromStdString(outcome.Shown);
    }
    if (again->Taken) again->Taken();
    again = FieldOf(edit);
    if (again && outcome.Take == TTypedTake::Taken) NoteStep(*again, typed);
    // A field being typed into shows the kept value once it is left.
    if (again && !edit->hasFocus()) ShowWaiting(*again);
}

// What the dialog showed after the take stands for the step the device keeps: the value waiting
// to be shown once the field is left, or else the field's text.
void TTypedFields::NoteStep(TField& field, const std::string& typed) {
    if (!field.Steps || !field.Edit) return;
    const QString shown = field.Showing ? field.Shown : field.Edit->text();
    const TTypedOutcome stepped = TypedOnStep({}, typed, shown.toStdString(), field.Steps);
    if (stepped.Take == TTypedTake::Kept) notes_.Took(field.Edit, stepped);
}

void TTypedFields::Take(QLineEdit& edit) {
    if (TField* field = FieldOf(&edit)) TakeField(*field);
}

void TTypedFields::TakeAll() {
    if (pause_) pause_->stop();
    for (size_t i = 0; i < fields_.size(); ++i) TakeField(fields_[i]);
}

bool TTypedFields::Waiting() const {
    for (const TField& field : fields_)
        if (field.Typed) return true;
    return false;
}

bool TTypedFields::Waiting(const QLineEdit& edit) const {
    const TField* field = FieldOf(&edit);
    return field && field->Typed;
}

bool TTypedFields::Refuse(const std::function<bool(const QLineEdit*)>& among) {
    TakeAll();
    // OK shows what it takes: a kept value is in its field before the message says it.
    for (TField& field : fields_) ShowWaiting(field);
    return notes_.Refuse(among);
}

bool TTypedFields::RefuseTabChange(QTabBar& bar, int left) {
    return TTypedFieldNotes::RefuseTabChange(bar, left, [this] { return Refuse(); });
}

bool TTypedFields::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (TField* field = FieldOf(edit)) {
            // Leaving the field takes it; the value it holds now is shown.
            TakeField(*field);
            if ((field = FieldOf(edit)) != nullptr) {
                ShowWaiting(*field);
                field->Edited = false;
            }
            if (pause_ && !Waiting()) pause_->stop();
        }
    }
    return QObject::eventFilter(watched, event);
}
