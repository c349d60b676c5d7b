/*
 * The window works by polling: buttons and check boxes mostly change widget state, and
 * RefreshStatusForm later turns that state into kernel flags. Each refresh first settles whether
 * the window stays visible, then applies the toggles, takes a fresh view of the kernel and writes
 * the differences into the labels and the table. A disabled OK button is the pending request to
 * hide, so neither OK nor the title bar touches the kernel directly. Log lines arrive separately
 * through InsertLogLine at the top of the box, and the refresh trims them. TComDrvStatusWindow
 * forwards the kernel's calls and does nothing once the form is gone.
 */
#include "gui/radio/com_drv_status_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/radio/com_drv_status_rows.h"
#include "core/radio/com_kernel.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kScreenMargin = 100;

}  // namespace

TComDrvStatusForm::TComDrvStatusForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("ComDrvStatusForm");
    setWindowTitle("Stav komunikace");
    BuildControls();
    resize(560, 640);
}

void TComDrvStatusForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    ThreadStateLabel = new QLabel(this);
    DrvStateLabel = new QLabel(this);
    SRegDrvStateLabel = new QLabel(this);
    for (QLabel* label : {ThreadStateLabel, DrvStateLabel, SRegDrvStateLabel}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    Splitter1 = new QSplitter(Qt::Vertical, this);
    // Starts without rows; RefreshStatusForm takes a row count of zero as the sign of the first
    // fill.
    ValueListEditor = new QTableWidget(0, 2, Splitter1);
    ValueListEditor->setObjectName("ValueListEditor");
    ValueListEditor->setHorizontalHeaderLabels({"Name", "Value"});
    ValueListEditor->verticalHeader()->hide();
    ValueListEditor->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor->verticalHeader()->setDefaultSectionSize(20);
    LogMemo = new QPlainTextEdit(Splitter1);
    LogMemo->setObjectName("LogMemo");
    LogMemo->setReadOnly(true);
    LogMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    LogMemo->hide();
    // Mouse events of a text edit go to its viewport, so a filter on LogMemo itself would miss the
    // double click.
    LogMemo->viewport()->installEventFilter(this);
    layout->addWidget(Splitter1, 1);

    auto* toggles = new QHBoxLayout;
    ReverseSnifferCheckBox = new QCheckBox("Neguj GoSnifferMode", this);
    ReverseLogCheckBox = new QCheckBox("Neguj LogEnabled", this);
    ReverseIdentyfyCheckBox = new QCheckBox("Neguj Identify", this);
    for (QCheckBox* box : {ReverseSnifferCheckBox, ReverseLogCheckBox, ReverseIdentyfyCheckBox}) toggles->addWidget(box);
    toggles->addStretch();
    layout->addLayout(toggles);

    auto* buttons = new QHBoxLayout;
    DebugWithLogButton = new QPushButton("Debug with log - TOP Height", this);
    LogMemoButton = new QPushButton("LogMemo", this);
    AdvanceBitBtn = new QPushButton(">>", this);
    OKButton = new QPushButton("OK", this);
    CancelButton = new QPushButton("Cancel", this);
    AdvanceBitBtn->hide();
    CancelButton->hide();
    buttons->addWidget(DebugWithLogButton);
    buttons->addWidget(LogMemoButton);
    buttons->addStretch();
    buttons->addWidget(AdvanceBitBtn);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &TComDrvStatusForm::OKButtonClick);
    connect(LogMemoButton, &QPushButton::clicked, this, &TComDrvStatusForm::LogMemoButtonClick);
    connect(DebugWithLogButton, &QPushButton::clicked, this, &TComDrvStatusForm::DebugWithLogButtonClick);
    connect(AdvanceBitBtn, &QPushButton::clicked, AdvanceBitBtn, &QWidget::hide);
}

void TComDrvStatusForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placed on the first show only, so a window the operator has moved comes back where it was
    // left.
    if (placed_) return;
    placed_ = true;
    // 100 pixels from the right and bottom edges of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // With right() at 1919 and a frame 560 wide, x becomes 1919 - 100 - 560 = 1259.
        const QRect area = screen->availableGeometry();
        move(area.right() - kScreenMargin - frameGeometry().width(), area.bottom() - kScreenMargin - frameGeometry().height());
    }
}

// The kernel's next refresh takes the disabled button as the request to hide the window.
void TComDrvStatusForm::OKButtonClick() { OKButton->setEnabled(false); }

// The base class lets the window close at once, while the disabled button tells the next refresh
// to clear ComDrvStatusVisible. Without that request the refresh would find the flag still set and
// show the window again.
void TComDrvStatusForm::closeEvent(QCloseEvent* event) {
    OKButtonClick();
    QWidget::closeEvent(event);
}

void TComDrvStatusForm::LogMemoButtonClick() {
    // isHidden reports the box's own state even while the whole form is hidden. The text is
    // cleared in both directions, so the box opens empty.
    LogMemo->setVisible(LogMemo->isHidden());
    LogMemo->clear();
}

void TComDrvStatusForm::DebugWithLogButtonClick() {
    LogMemo->show();
    // The tick is only a request: the next refresh of the visible window flips OnLogDataEnabled
    // and clears the box.
    ReverseLogCheckBox->setChecked(true);
    const QScreen* monitor = screen() ? screen() : QGuiApplication::primaryScreen();
    if (monitor) {
        const QRect area = monitor->availableGeometry();
        // resize counts without the window frame, so the margin leaves room for the title bar: an
        // available height of 1040 gives 940.
        resize(width(), area.height() - kScreenMargin);
        move(area.right() - frameGeometry().width(), area.top());
    }
    DebugWithLogButton->hide();
}

bool TComDrvStatusForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LogMemo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        LogMemo->clear();
        // Swallowing the event keeps the editor from also selecting a word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TComDrvStatusForm::LogBoxVisible() const { return !LogMemo->isHidden(); }

// Puts the newest line first. The line break is added only if the document already holds text,
// which is tested before the insertion: "A" then "B" gives "B", "A" with no blank line at the end.
void TComDrvStatusForm::InsertLogLine(const std::string& line) {
    QTextCursor cursor(LogMemo->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(Q(line) + (LogMemo->document()->isEmpty() ? QString() : QStringLiteral("\n")));
}

void TComDrvStatusForm::SetText(QLabel* label, const std::string& text) {
    const QString value = Q(text);
    // Setting the same text again would drop a selection the operator is making in the label with
    // the mouse.
    if (label->text() != value) label->setText(value);
}

void TComDrvStatusForm::SetRow(int row, const std::string& name, const std::string& value) {
    // Grows the table up to the wanted row and gives both cells an item, so item() below does not
    // return null.
    while (ValueListEditor->rowCount() <= row) {
        const int at = ValueListEditor->rowCount();
        ValueListEditor->insertRow(at);
        ValueListEditor->setItem(at, 0, new QTableWidgetItem("?"));
        ValueListEditor->setItem(at, 1, new QTableWidgetItem(QString()));
    }
    for (const auto& [column, text] : {std::pair{0, Q(name)}, std::pair{1, Q(value)}}) {
        QTableWidgetItem* item = ValueListEditor->item(row, column);
        if (item->text() != text) item->setText(text);
    }
}

// The order matters: the hide request comes before the visibility test, and the toggles come
// before the view is taken, so the view is built from flags already flipped. Ticks on a hidden
// window wait until it is shown.
void TComDrvStatusForm::RefreshStatusForm(TRF868ComKernel& kernel) {
    if (!OKButton->isEnabled()) {
        kernel.ComDrvStatusVisible = false;
        // Nobody reads the frame log of a hidden window; left on, the driver would log every frame.
        kernel.OnLogDataEnabled = false;
        // Enabled again at once, so one click hides the window once and the button works at the
        // next show.
        OKButton->setEnabled(true);
    }
    if (isVisible() != kernel.ComDrvStatusVisible) setVisible(kernel.ComDrvStatusVisible);
    if (!kernel.ComDrvStatusVisible) return;
    if (ReverseSnifferCheckBox->isChecked()) {
        // The box is cleared as its tick is used; left checked, it would flip the flag at every
        // refresh.
        ReverseSnifferCheckBox->setChecked(false);
        kernel.GoSnifferMode = !kernel.GoSnifferMode;
    }
    if (ReverseLogCheckBox->isChecked()) {
        ReverseLogCheckBox->setChecked(false);
        kernel.OnLogDataEnabled = !kernel.OnLogDataEnabled;
    }
    if (ReverseIdentyfyCheckBox->isChecked()) {
        ReverseIdentyfyCheckBox->setChecked(false);
        kernel.OnlyIdentifyDevice = !kernel.OnlyIdentifyDevice;
    }
    const TComDrvStatusView view = ComDrvStatusView(kernel);
    SetText(ThreadStateLabel, view.threadState);
    SetText(DrvStateLabel, view.drvState);
    SetText(SRegDrvStateLabel, view.sregState);
    // Must be read before SetRow adds rows. The name column is fitted only then, so a width set by
    // hand later survives.
    const bool firstFill = ValueListEditor->rowCount() == 0;
    for (size_t i = 0; i < view.rows.size(); ++i) SetRow(static_cast<int>(i), view.rows[i].name, view.rows[i].value);
    if (firstFill) ValueListEditor->resizeColumnToContents(0);
    // The log grows at the top; beyond 150 lines it is cut back to the newest 100.
    QTextDocument* log = LogMemo->document();
    if (log->blockCount() > kStatusLogMaxLines) {
        // Blocks count from zero, so block 100 is the 101st line. Stepping back one character
        // takes in the line break before it, and 151 lines become exactly 100 with no empty last
        // line.
        QTextCursor cut(log->findBlockByNumber(kStatusLogKeepLines));
        cut.movePosition(QTextCursor::PreviousCharacter);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
}

TComDrvStatusWindow::TComDrvStatusWindow(QWidget* owner) : form_(new TComDrvStatusForm(owner)) {}

// The pointer is null if the owner has already destroyed the form, and deleting null does nothing.
TComDrvStatusWindow::~TComDrvStatusWindow() { delete form_.data(); }

void TComDrvStatusWindow::Refresh(TRF868ComKernel& kernel) {
    if (form_) form_->RefreshStatusForm(kernel);
}

bool TComDrvStatusWindow::LogBoxVisible() const { return form_ && form_->LogBoxVisible(); }

void TComDrvStatusWindow::InsertLogLine(const std::string& line) {
    if (form_) form_->InsertLogLine(line);
}

void TComDrvStatusWindow::SetOkHint(const std::string& hint) {
    if (form_) form_->OKButton->setToolTip(QString::fromStdString(hint));
}

void TComDrvStatusWindow::Close() {
    // Goes through closeEvent, so it also leaves the hide request for the next refresh.
    if (form_) form_->close();
}
