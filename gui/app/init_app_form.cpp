#include "gui/app/init_app_form.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/app/brand_values.h"
#include "core/model/program_context.h"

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
    layout->addWidget(LogoPanel);
    layout->addWidget(MainLabel);
    FormCreate();
    adjustSize();
}

void TInitAppForm::FormCreate() {
    // The logo is optional: without its picture the splash shows the text alone.
    const QString file = QString::fromStdString(Ctx().programFolder) + "/data/ABOUT_IMG.bmp";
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
