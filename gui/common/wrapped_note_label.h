#pragma once
#include <QLabel>
#include <QString>

// A note that wraps at the width its layout gives it and is always as high as its wrapped lines.
// A word-wrapped QLabel in a layout is sized from a hint taken at a guessed width, so beside rows
// that stretch it can be given fewer lines than its text needs and shows it cut at the top and
// the bottom; this one takes the height of its text at its own width whenever either changes.
class TWrappedNoteLabel : public QLabel {
public:
    explicit TWrappedNoteLabel(QWidget* parent = nullptr);

    // Shows the text and takes its height at once (QLabel::setText cannot be followed).
    void SetNote(const QString& text);
    // The height the text takes wrapped at the label's present width.
    int WrappedHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitHeight();
};
