#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// An edit with up and down buttons beside it and an optional unit, as the first-generation
// sensor's pages use them for typed values that also step by one code.
class TLuvoSpinEdit final : public QWidget {
    Q_OBJECT
public:
    // The edit is wide enough for `widest`.
    TLuvoSpinEdit(const QString& unit, const QString& widest, QWidget* parent);

    QLineEdit* Edit = nullptr;
    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
    QLabel* Unit = nullptr;  // null without a unit
};
