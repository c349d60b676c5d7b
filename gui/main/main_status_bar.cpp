#include "gui/main/main_status_bar.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr std::array<int, TMainStatusBar::kPanelCount> kPanelWidths = {140, 100, 100, 300, 50};
// The panel of the commands' lines.
constexpr int kGrowingPanel = 3;

// A panel of its width that gives way when the window is narrower than all panels together,
// as status panels are cut off rather than keep the window wide. A text wider than the panel
// ends in "..." and is whole in the tooltip.
class TStatusPanel final : public QLabel {
public:
    // The last panel takes what the others leave, and never less than its width; a growing one
    // asks for its text's width.
    TStatusPanel(int width, bool last, bool growing, QWidget* parent)
        : QLabel(parent), width_(width), last_(last), growing_(growing) {
        setSizePolicy(last ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    void SetWholeText(const QString& text) {
        whole_ = text;
        setToolTip(text);
        if (growing_) updateGeometry();
        ShowFitting();
    }
    const QString& WholeText() const { return whole_; }
    QSize sizeHint() const override {
        int width = width_;
        if (growing_) width = std::max(width, fontMetrics().horizontalAdvance(whole_) + 2 * frameWidth() + kTextRoom);
        return {width, QLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {last_ ? width_ : 0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        ShowFitting();
    }

private:
    // Room beside the text that the label's own margins take.
    static constexpr int kTextRoom = 8;

    void ShowFitting() {
        const int room = std::max(0, contentsRect().width());
        setText(fontMetrics().elidedText(whole_, Qt::ElideRight, room));
    }

    int width_;
    bool last_;
    bool growing_;
    QString whole_;
};

TStatusPanel* AsPanel(QLabel* label) { return static_cast<TStatusPanel*>(label); }

}  // namespace

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar");
    for (int i = 0; i < kPanelCount; ++i) {
        const bool last = i == kPanelCount - 1;
        auto* panel = new TStatusPanel(kPanelWidths[static_cast<size_t>(i)], last, i == kGrowingPanel, this);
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
    if (AsPanel(label)->WholeText() == value) return;
    AsPanel(label)->SetWholeText(value);
}

QString TMainStatusBar::PanelText(int panel) const {
    QLabel* label = Panel(panel);
    return label ? AsPanel(label)->WholeText() : QString();
}

QLabel* TMainStatusBar::Panel(int panel) const {
    if (panel < 0 || panel >= kPanelCount) return nullptr;
    return panels_[static_cast<size_t>(panel)];
}
