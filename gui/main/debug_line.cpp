/*
 * Shows a line of debug texts beside a button and a choice of figures. It starts hidden with an
 * empty combo, so FillModeCombo has to run before SelectedMask gives a useful mask. Apply then
 * copies the wanted state into the widgets and can be called often, since it touches only what
 * changed.
 */
#include "gui/main/debug_line.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <array>

#include "core/workspace/main_controls.h"

namespace {

struct FigureChoice {
    const char* text;
    qint64 mask;
};

// The third mask covers the bits of the first two; the fourth is the single bit above it,
// 2147483648, too large for a signed 32-bit int, hence qint64 throughout.
constexpr std::array<FigureChoice, 4> kFigureChoices = {{
    {"Pocty prekresleni stromu a seznamu", 255},
    {"Pocty zmen v projektovem souboru", 0x10000},
    {"Vsechny citace", 0x7FFFFFFF},
    {"Obsazena pamet", 0x80000000LL},
}};

QLabel* NewLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // A long figure line is cut at the window's edge rather than widen the window past the screen.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

TDebugLine::TDebugLine(QAction* recentFile, QWidget* parent) : QWidget(parent) {
    setObjectName("BottonPanel");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* recentButton = new QToolButton(this);
    recentButton->setObjectName("DbgRecentFileBtn");
    recentButton->setDefaultAction(recentFile);
    modeCombo_ = new QComboBox(this);
    modeCombo_->setObjectName("DebugModeCombo");
    modeLabel_ = NewLabel("DebugModeLabel", this);
    infoTopLabel_ = NewLabel("DebugInfoTopLabel", this);
    firstRouteLabel_ = NewLabel("DebugFirstRouteLabel", this);
    layout->addWidget(recentButton);
    layout->addWidget(modeCombo_);
    layout->addWidget(modeLabel_, 1);
    layout->addWidget(infoTopLabel_, 1);
    layout->addWidget(firstRouteLabel_);
    hide();
}

void TDebugLine::FillModeCombo() {
    modeCombo_->clear();
    for (const FigureChoice& choice : kFigureChoices) modeCombo_->addItem(QString::fromUtf8(choice.text), choice.mask);
    modeCombo_->setCurrentIndex(0);
}

// With no entry selected the data is an invalid variant and the result is 0.
qint64 TDebugLine::SelectedMask() const { return modeCombo_->currentData().toLongLong(); }

void TDebugLine::Apply(const TMainControls& c) {
    // isVisibleTo ignores whether the window itself is shown yet; isVisible would report false
    // until then.
    if (isVisibleTo(parentWidget()) != c.DebugLineVisible) setVisible(c.DebugLineVisible);
    // A hidden line keeps its old texts; the next call that shows it brings them up to date.
    if (!c.DebugLineVisible) return;
    const QString route = QString::fromStdString(c.DebugFirstRoute);
    if (firstRouteLabel_->text() != route) firstRouteLabel_->setText(route);
    // The normal colour comes from this widget's palette, not the label's, which may still hold
    // the red set earlier.
    const QColor colour = c.DebugFirstRouteRed ? QColor(Qt::red) : palette().color(QPalette::WindowText);
    QPalette look = firstRouteLabel_->palette();
    if (look.color(QPalette::WindowText) != colour) {
        look.setColor(QPalette::WindowText, colour);
        firstRouteLabel_->setPalette(look);
    }
    const QString figures = QString::fromStdString(c.DebugModeText);
    if (modeLabel_->text() != figures) {
        modeLabel_->setText(figures);
        // The label may be cut at the window's edge, so the tooltip carries the whole text.
        modeLabel_->setToolTip(figures);
    }
}
