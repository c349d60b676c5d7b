#include "gui/common/wrapped_note_label.h"

#include <QEvent>
#include <QResizeEvent>
#include <QSizePolicy>

TWrappedNoteLabel::TWrappedNoteLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    // Should it ever stand higher than its text, the text starts at the top, never cut there.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TWrappedNoteLabel::SetNote(const QString& text) {
    if (this->text() == text) return;
    setText(text);
    FitHeight();
}

int TWrappedNoteLabel::WrappedHeight() const { return text().isEmpty() ? 0 : heightForWidth(width()); }

void TWrappedNoteLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Only a new width changes the lines; the height set here comes back as a resize too.
    if (event->size().width() != event->oldSize().width()) FitHeight();
}

void TWrappedNoteLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitHeight();
}

void TWrappedNoteLabel::FitHeight() {
    // Before its layout has placed it the label's width is a default one: a height taken there
    // would only widen the dialog's minimum for nothing.
    if (!testAttribute(Qt::WA_Resized)) return;
    const int h = WrappedHeight();
    if (h > 0 && (minimumHeight() != h || maximumHeight() != h)) setFixedHeight(h);
}
