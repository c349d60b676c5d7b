/*
 * Builds and drives a raised panel laid by explicit geometry over its parent window, with a large
 * caption and a detail line. The constructor leaves it hidden; ShowCentred then settles whether
 * the detail line shows, and SetTexts follows that choice, so the showing comes before the texts.
 */
#include "gui/main/file_process_panel.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {

constexpr int kCaptionPointScale = 3;

}  // namespace

TFileProcessPanel::TFileProcessPanel(QWidget& window) : QFrame(&window) {
    setObjectName("FileProcessPanel");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    // The window takes no input while the panel shows; the panel is read as it is.
    QPalette readable = palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Window})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    setPalette(readable);
    auto* layout = new QVBoxLayout(this);
    caption_ = new QLabel(this);
    caption_->setObjectName("FileProcessCaption");
    caption_->setAlignment(Qt::AlignCenter);
    QFont big = caption_->font();
    big.setPointSize(big.pointSize() * kCaptionPointScale);
    big.setBold(true);
    caption_->setFont(big);
    detail_ = new QLabel(this);
    detail_->setObjectName("FileProcessBottonLabel");
    detail_->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption_, 1);
    layout->addWidget(detail_);
    hide();
}

void TFileProcessPanel::ShowCentred(bool withDetail) {
    const QWidget& window = *parentWidget();
    // In a 1000 by 600 window this gives the corner (268, 211), the halves rounded down.
    setGeometry((window.width() - kWidth) / 2, (window.height() - kHeight) / 2, kWidth, kHeight);
    detail_->setVisible(withDetail);
    show();
    raise();
}

void TFileProcessPanel::SetTexts(const QString& caption, const QString& detail) {
    caption_->setText(caption);
    // isHidden tells of the label's own hiding, so this follows withDetail even while the panel
    // itself is off screen.
    if (!detail_->isHidden()) detail_->setText(detail);
    repaint();
}
