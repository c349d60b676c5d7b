/*
 * Lays a framed message with up to three buttons over its parent dialog. ShowReport fills the text
 * and captions, then sizes, centres and raises the panel; a button press is passed on as its Tag
 * through OnButton. The panel does not hide itself on a press, so the owner closes it by passing
 * an empty text.
 */
#include "gui/devices/dali/dali_report_panel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/common/control_tags.h"
#include "gui/common/multi_line.h"

namespace {
constexpr int kMemoWidth = 420;
constexpr int kMemoLines = 11;
}  // namespace

TDaliReportPanel::TDaliReportPanel(QWidget* dialog) : QFrame(dialog) {
    setObjectName("SearchMsgPanel");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    SearchMsgMemo = new QPlainTextEdit(this);
    SearchMsgMemo->setObjectName("SearchMsgMemo");
    SearchMsgMemo->setReadOnly(true);
    SearchMsgMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SearchMsgMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SearchMsgMemo->setMinimumWidth(kMemoWidth);
    SearchMsgMemo->setMinimumHeight(SearchMsgMemo->fontMetrics().lineSpacing() * kMemoLines);
    column->addWidget(SearchMsgMemo);
    SearchMsgBtnPanel = new QWidget(this);
    SearchMsgBtnPanel->setObjectName("SearchMsgBtnPanel");
    auto* row = new QHBoxLayout(SearchMsgBtnPanel);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(SearchMsgBtnPanel);
        button->setObjectName(QStringLiteral("SearchMsgBtn%1").arg(i + 1));
        button->setAutoDefault(false);
        SetControlTag(button, i + 1);
        // The three share the row's width alike.
        row->addWidget(button, 1);
        connect(button, &QPushButton::clicked, this, [this, button] {
            if (OnButton) OnButton(ControlTag(button));
        });
        SearchMsgBtn[static_cast<size_t>(i)] = button;
    }
    column->addWidget(SearchMsgBtnPanel);
    // The panel stays out of sight until ShowReport has a text for it.
    hide();
}

void TDaliReportPanel::ShowReport(const std::string& text, const std::array<std::string, 3>& buttons) {
    if (text.empty()) {
        hide();
        return;
    }
    SearchMsgMemo->setPlainText(MultiLine(text));
    for (size_t i = 0; i < 3; ++i) {
        SearchMsgBtn[i]->setText(QString::fromStdString(buttons[i]));
        // Visibility is settled before adjustSize, so the size is worked out from the buttons
        // actually shown.
        SearchMsgBtn[i]->setVisible(!buttons[i].empty());
    }
    adjustSize();
    Centre();
    show();
    // The panel is a sibling of the dialog's other widgets and could otherwise lie beneath them.
    raise();
}

void TDaliReportPanel::Centre() {
    if (QWidget* dialog = parentWidget()) {
        const QSize room = dialog->size();
        // The panel is asked to be no larger than the dialog. A panel of 460 x 300 in a dialog of
        // 800 x 600 moves to (170, 150).
        resize(sizeHint().boundedTo(room));
        move((room.width() - width()) / 2, (room.height() - height()) / 2);
    }
}
