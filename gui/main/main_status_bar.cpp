#include "gui/main/main_status_bar.h"

#include <QLabel>

namespace {

constexpr std::array<int, TMainStatusBar::kPanelCount> kPanelWidths = {140, 100, 100, 300, 50};

// A panel of its width that gives way when the window is narrower than all panels together,
// as status panels are cut off rather than keep the window wide.
class TStatusPanel final : public QLabel {
public:
    // The last panel takes what the others leave, and never less than its width.
    TStatusPanel(int width, bool last, QWidget* parent) : QLabel(parent), width_(width), last_(last) {
        setSizePolicy(last ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {last_ ? width_ : 0, QLabel::minimumSizeHint().height()}; }

private:
    int width_;
    bool last_;
};

}  // namespace

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar");
    for (int i = 0; i < kPanelCount; ++i) {
        const bool last = i == kPanelCount - 1;
        auto* panel = new TStatusPanel(kPanelWidths[static_cast<size_t>(i)], last, this);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        addPermanentWidget(panel, last ? 1 : 0);
        panels_[static_cast<size_t>(i)] = panel;
    }
}

void TMainStatusBar::SetPanelText(int panel, const std::string& text) {
    QLabel* label = Panel(panel);
    if (!label) return;
    const QString value = QString::fromStdString(text);
    if (label->text() == value) return;
    label->setText(value);
    label->setToolTip(value);
}

QString TMainStatusBar::PanelText(int panel) const {
    const QLabel* label = Panel(panel);
    return label ? label->text() : QString();
}

QLabel* TMainStatusBar::Panel(int panel) const {
    if (panel < 0 || panel >= kPanelCount) return nullptr;
    return panels_[static_cast<size_t>(panel)];
}
