/*
 * Shows the About dialog with texts, addresses and some positions taken from the brand table. The
 * constructor first builds the widgets and then fills them, so the content is ready before the
 * dialog is shown. Clicks on the two link labels arrive through the event filter, the update
 * button through its signal, and all three end in OpenGuarded. The size is worked out last,
 * because it depends on the logo and the texts.
 */
#include "gui/main/about_form.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/app/internet_access.h"
#include "core/model/brand_values.h"
#include "core/model/language.h"
#include "core/model/program_context.h"

namespace {

// Brand table slots of the dialog.
constexpr int kCommTextSlot = 0;
constexpr int kWebSlot = 3;
constexpr int kMailSlot = 4;
constexpr int kUpdatePageSlot = 5;
// Slots 10 to 12 are read as numbers, the height of the top panel and the position of the text on
// it; FormShow gives a fallback for each.
constexpr int kTopHeightSlot = 10;
constexpr int kCommLeftSlot = 11;
constexpr int kCommTopSlot = 12;
// Width of the dialog when the logo picture is missing (the picture's own width otherwise).
constexpr int kDefaultWidth = 360;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QFrame* NewPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    return panel;
}

// A label that opens its address when clicked.
QLabel* NewLinkLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    return label;
}

void OpenGuarded(const std::string& url) {
    // An empty address does nothing, so a click on a link label the brand has not filled has no
    // effect.
    if (!url.empty()) OpenUrlGuarded(Ctx().appSetup, url);
}

}  // namespace

// CustomizeWindowHint switches off the default title bar set, so the title, the system menu and
// the close button are listed one by one.
TAboutForm::TAboutForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName("AboutForm");
    // FormShow uses the widgets without checking them, so they have to be created first.
    BuildControls();
    FormShow();
}

void TAboutForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    AboutHorniPanel = NewPanel(this, "AboutHorniPanel");
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // white set below would not show.
    AboutHorniPanel->setAutoFillBackground(true);
    QPalette white = AboutHorniPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    AboutHorniPanel->setPalette(white);
    // The logo and the text over it are placed by hand, so this panel gets no layout of its own.
    LogoImage = new QLabel(AboutHorniPanel);
    LogoImage->setObjectName("LogoImage");
    LogoImage->hide();
    CommLabel = new QLabel(AboutHorniPanel);
    CommLabel->setObjectName("CommLabel");
    layout->addWidget(AboutHorniPanel);

    AboutStredniPanel = NewPanel(this, "AboutStredniPanel");
    auto* middle = new QHBoxLayout(AboutStredniPanel);
    WebLabel = NewLinkLabel(AboutStredniPanel, "WebLabel");
    WebLabel->setWordWrap(true);
    NumberLabel = new QLabel(AboutStredniPanel);
    NumberLabel->setObjectName("NumberLabel");
    NumberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SwUpdateURLButton = new QPushButton(AboutStredniPanel);
    SwUpdateURLButton->setObjectName("SwUpdateURLButton");
    // Hidden until FormShow finds an update page in the brand table.
    SwUpdateURLButton->hide();
    middle->addWidget(WebLabel, 1);
    middle->addWidget(NumberLabel, 1);
    middle->addWidget(SwUpdateURLButton);
    layout->addWidget(AboutStredniPanel);

    AboutDolniPanel = NewPanel(this, "AboutDolniPanel");
    auto* bottom = new QHBoxLayout(AboutDolniPanel);
    MailLabel = NewLinkLabel(AboutDolniPanel, "MailLabel");
    CloseButton = new QPushButton(AboutDolniPanel);
    CloseButton->setObjectName("CloseButton");
    // As the default button it also answers Enter.
    CloseButton->setDefault(true);
    bottom->addWidget(MailLabel, 1);
    bottom->addWidget(CloseButton);
    layout->addWidget(AboutDolniPanel);

    // QLabel has no signal for a plain click, so the mouse events of both labels are watched in
    // eventFilter.
    WebLabel->installEventFilter(this);
    MailLabel->installEventFilter(this);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SwUpdateURLButton, &QPushButton::clicked, this, &TAboutForm::SwUpdateURLButtonClick);
}

void TAboutForm::FormShow() {
    setWindowTitle(Q(LngText(nullptr, "About/Title")));
    CommLabel->setText(QString::fromStdString(BrandValueText(kCommTextSlot, true)));
    // The version is kept in the program context as well, and the label below reads it from there.
    Ctx().exeVersionText = GetExeFileVersion();
    NumberLabel->setText(Q(LngText(nullptr, "About/Version")) + ": " + QString::fromStdString(Ctx().exeVersionText));

    // The link is kept, not just its caption, because the click handler builds the address from
    // it.
    web_ = AboutLink(BrandValueText(kWebSlot, false));
    WebLabel->setText(QString::fromStdString(web_.caption));
    WebLabel->setToolTip(QString::fromStdString(web_.hint));
    mail_ = AboutLink(BrandValueText(kMailSlot, false));
    MailLabel->setText(QString::fromStdString(mail_.caption));
    MailLabel->setToolTip(QString::fromStdString(mail_.hint));

    CloseButton->setText(Q(LngText(nullptr, "Buttons/Close")));
    CloseButton->setFocus();
    SwUpdateURLButton->setText(Q(LngText(nullptr, "About/SWUpdate")));
    const bool updatePage = !BrandValueText(kUpdatePageSlot, false).empty();
    SwUpdateURLButton->setVisible(updatePage);
    // With the button visible at the right edge, the version moves to the left side of its column.
    if (updatePage) NumberLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    LoadLogo();
    // A logo 480 wide gives 480 and a missing one 360; the layout's minimum width wins if the
    // panels need more.
    const int width = LogoImage->pixmap().isNull() ? kDefaultWidth : LogoImage->pixmap().width();
    // Without a layout the panel offers no height of its own, so it has to be fixed before the
    // dialog's height is taken below.
    AboutHorniPanel->setFixedHeight(BrandValueInt(kTopHeightSlot, 121));
    CommLabel->move(BrandValueInt(kCommLeftSlot, 8), BrandValueInt(kCommTopSlot, 92));
    // No layout sizes this label, so it takes the size of its new text here.
    CommLabel->adjustSize();
    // The text lies over the logo and must stay in front of it.
    CommLabel->raise();
    // A fixed border: as wide as the logo, as high as the three panels.
    setFixedWidth(std::max(width, layout()->minimumSize().width()));
    // Fixing the height after the width, with all texts set, keeps the user from resizing the
    // dialog.
    setFixedHeight(layout()->minimumSize().height());
}

// The logo is optional: without its picture the top panel stays empty and no error is shown.
void TAboutForm::LoadLogo() {
    QPixmap logo;
    // Returning here leaves the label hidden and its pixmap null, which FormShow reads as a
    // missing logo.
    if (!logo.load(QString::fromStdString(Ctx().programFolder) + "/data/ABOUT_IMG.png")) return;
    LogoImage->setPixmap(logo);
    LogoImage->resize(logo.size());
    LogoImage->show();
}

// Acts on the release of the left button and then passes the event on, so the labels still handle
// it themselves.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == WebLabel) WebLabelClick();
        if (watched == MailLabel) MailLabelClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::WebLabelClick() { OpenGuarded(AboutLinkUrl(web_, false)); }

void TAboutForm::MailLabelClick() { OpenGuarded(AboutLinkUrl(mail_, true)); }

// The address is read again at the click; the button is visible only when this slot had a text as
// the dialog was filled.
void TAboutForm::SwUpdateURLButtonClick() { OpenGuarded(BrandValueText(kUpdatePageSlot, false)); }

void ShowAboutForm(QWidget* owner) {
    TAboutForm form(owner);
    form.exec();
}
