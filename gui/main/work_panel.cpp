/*
 * Mirrors the control states the core wants onto a small panel that lives in a toolbar. The
 * constructor lines up a button, a label and a progress bar, hands the panel to the toolbar and
 * keeps the action it gets back, through which the panel is shown and hidden. Apply is the entry
 * for updates: it lets ApplyControls write what differs, then compares size hints to decide
 * whether the toolbar must lay out again.
 */
#include "gui/main/work_panel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

#include "core/workspace/main_controls.h"

namespace {

constexpr int kProgressWidth = 160;

// The bar's colour tells a session's state: running, waiting, or failed.
QColor ProgressColour(TWorkProgressState state, const QPalette& palette) {
    switch (state) {
        case TWorkProgressState::Paused: return QColor(Qt::darkYellow);
        case TWorkProgressState::Error: return QColor(Qt::red);
        default: return palette.color(QPalette::Highlight);
    }
}

QColor PanelColour(TWorkPanelColour colour, const QPalette& palette) {
    switch (colour) {
        case TWorkPanelColour::InfoTip: return palette.color(QPalette::ToolTipBase);
        case TWorkPanelColour::Yellow: return QColor(Qt::yellow);
        default: return palette.color(QPalette::Button);
    }
}

// Comparing first means that applying the same values again calls no setter.
template <typename Value, typename Set>
void SetIfDiffers(const Value& current, const Value& wanted, Set set) {
    if (current != wanted) set(wanted);
}

}  // namespace

TWorkPanel::TWorkPanel(QAction* tcpState, QToolBar& toolBar) : QWidget(&toolBar), tcpState_(tcpState) {
    setObjectName("WorkPanel");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    tcpButton_ = new QToolButton(this);
    tcpButton_->setObjectName("WorkTCPActiveBtn");
    tcpButton_->setDefaultAction(tcpState);
    tcpButton_->hide();
    label_ = new QLabel(this);
    label_->setObjectName("WorkLabel");
    progress_ = new QProgressBar(this);
    progress_->setObjectName("WorkProgress");
    // QProgressBar ignores a value outside its range, so a position of 100 would leave the bar
    // where it was.
    progress_->setRange(0, 99);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(kProgressWidth);
    layout->addWidget(tcpButton_);
    layout->addWidget(label_);
    layout->addWidget(progress_);
    layout->addStretch(1);
    // A widget in a toolbar shows and hides through its toolbar action.
    toolBarAction_ = toolBar.addWidget(this);
    // Must follow addWidget, since SetShown works on the action that call returns.
    SetShown(false);
}

void TWorkPanel::SetShown(bool shown) { toolBarAction_->setVisible(shown); }

bool TWorkPanel::IsShown() const { return toolBarAction_->isVisible(); }

void TWorkPanel::Apply(const TMainControls& c) {
    const QSize before = sizeHint();
    ApplyControls(c);
    // The toolbar lays out again when the panel's room changes: a long communication line moves
    // the panel into the toolbar's overflow, and the toolbar does not bring it back by itself.
    if (sizeHint() != before && parentWidget() && parentWidget()->layout()) parentWidget()->layout()->invalidate();
}

void TWorkPanel::ApplyControls(const TMainControls& c) {
    SetShown(c.WorkPanelVisible);
    SetIfDiffers(label_->text(), QString::fromStdString(c.WorkLabel), [this](const QString& t) { label_->setText(t); });
    // isVisibleTo ignores whether the panel itself is hidden. With isVisible, a hidden panel would
    // make its controls look hidden and the comparison would be wrong.
    SetIfDiffers(label_->isVisibleTo(this), c.WorkLabelVisible, [this](bool v) { label_->setVisible(v); });
    SetIfDiffers(progress_->isVisibleTo(this), c.WorkProgressVisible, [this](bool v) { progress_->setVisible(v); });
    SetIfDiffers(progress_->value(), static_cast<int>(c.WorkProgressPosition), [this](int v) { progress_->setValue(v); });
    // The normal colours come from the application, as the widgets' own palettes may still hold
    // the last state's. After Error the bar's highlight is red; the next running state yields the
    // application's highlight, which differs from red and is written back.
    const QPalette base = QApplication::palette(this);
    QPalette bar = progress_->palette();
    SetIfDiffers(bar.color(QPalette::Highlight), ProgressColour(c.WorkProgressState, base), [&](const QColor& colour) {
        bar.setColor(QPalette::Highlight, colour);
        progress_->setPalette(bar);
    });
    if (tcpState_) {
        // Written to the action, not the button: the button takes its text and hint from its
        // default action.
        const QString caption = QString::fromStdString(c.TcpButtonCaption);
        const QString hint = QString::fromStdString(c.TcpButtonHint);
        SetIfDiffers(tcpState_->text(), caption, [this](const QString& t) { tcpState_->setText(t); });
        SetIfDiffers(tcpState_->toolTip(), hint, [this](const QString& t) { tcpState_->setToolTip(t); });
    }
    SetIfDiffers(tcpButton_->isVisibleTo(this), c.TcpButtonVisible, [this](bool v) { tcpButton_->setVisible(v); });
    QPalette panel = palette();
    SetIfDiffers(panel.color(QPalette::Window), PanelColour(c.WorkPanelColour, base), [&](const QColor& colour) {
        panel.setColor(QPalette::Window, colour);
        setPalette(panel);
        // A child widget does not paint its window colour unless it fills its background.
        setAutoFillBackground(true);
    });
}
