#include "gui/app/init_app_form.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/model/brand_values.h"
#include "core/model/program_context.h"

namespace {

// Width of the splash's content when the logo picture is missing.
constexpr int kDefaultContentWidth = 360;

}  // namespace

TInitAppForm::TInitAppForm(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName("InitAppForm");
    setWindowTitle("Init.....");
    auto* layout = new QVBoxLayout(this);
    LogoPanel = new QFrame(this);
    LogoPanel->setObjectName("LogoPanel");
    auto* logoLayout = new QVBoxLayout(LogoPanel);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    LogoImage = new QLabel(LogoPanel);
    LogoImage->setObjectName("LogoImage");
    LogoImage->setAlignment(Qt::AlignCenter);
    logoLayout->addWidget(LogoImage);
    MainLabel = new QLabel("...", this);
    MainLabel->setObjectName("MainLabel");
    MainLabel->setAlignment(Qt::AlignCenter);
    MainLabel->setWordWrap(true);
    layout->addWidget(LogoPanel);
    layout->addWidget(MainLabel);
    FormCreate();
    FixSize();
}

// The window keeps one size whatever its label says, so that it stays centred where it was
// placed: as wide as the logo (or a default width without it), the label with room for two lines.
void TInitAppForm::FixSize() {
    const QPixmap logo = LogoImage->pixmap();
    const int contentWidth = logo.isNull() ? kDefaultContentWidth : logo.width();
    MainLabel->setFixedHeight(2 * MainLabel->fontMetrics().lineSpacing());
    const QMargins margins = layout()->contentsMargins();
    const int width = contentWidth + margins.left() + margins.right();
    setFixedSize(width, layout()->sizeHint().height());
}

void TInitAppForm::FormCreate() {
    // The logo is optional: without its picture the splash shows the text alone.
    const QString file = QString::fromStdString(Ctx().programFolder) + "/data/ABOUT_IMG.png";
    QPixmap logo;
    if (logo.load(file)) {
        LogoImage->setPixmap(logo);
        LogoImage->show();
    }
    LogoPanel->setFixedHeight(BrandValueInt(10, 121));
}

void TInitAppForm::SetLabelText(const std::string& text) { MainLabel->setText(QString::fromStdString(text)); }

void TInitAppForm::ShowAndRepaint() {
    show();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TInitAppForm::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    hide();
}
