/*
 * Builds the typed value field with its two arrow buttons; it holds no value and connects no
 * signals, so the page using it wires up Edit, Up and Down.
 */
#include "gui/devices/lightreg/luvo_spin_edit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kEditChars = 10;

QToolButton* Arrow(Qt::ArrowType type, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    button->setFixedSize(18, 12);
    // Clicking an arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TLuvoSpinEdit::TLuvoSpinEdit(const QString& unit, const QString& widest, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    Edit = new QLineEdit(this);
    Edit->setMaxLength(kEditChars);
    // Measured in the edit's own font, with 12 pixels added for frame and margins.
    Edit->setFixedWidth(Edit->fontMetrics().horizontalAdvance(widest) + 12);
    row->addWidget(Edit);
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    Up = Arrow(Qt::UpArrow, this);
    Down = Arrow(Qt::DownArrow, this);
    arrows->addWidget(Up);
    arrows->addWidget(Down);
    row->addLayout(arrows);
    // An empty unit leaves Unit null, so callers test it first.
    if (!unit.isEmpty()) {
        Unit = new QLabel(unit, this);
        row->addWidget(Unit);
    }
    row->addStretch(1);
}
