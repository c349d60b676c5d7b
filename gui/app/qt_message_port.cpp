#include "gui/app/qt_message_port.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QString>

#include <map>
#include <string>

#include "core/model/language.h"

namespace {

// Room the window frame takes from a title: its icon and its buttons.
constexpr int kTitleFrameRoom = 160;

// A box sizes itself by its text; a short text under a long title would cut the title to a
// few letters ("V...el"): the box is made wide enough to show its whole title.
void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const int width = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle()) +
                      kTitleFrameRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

int QtMessagePort::ShowMessage(const MessageRequest& request) {
    QMessageBox box;
    box.setText(QString::fromStdString(request.text));
    // Without a caption of its own a box bears the program's, not the name of its binary.
    const std::string caption = request.caption.empty() ? LngText(nullptr, "MainForm/Caption") : request.caption;
    box.setWindowTitle(QString::fromStdString(caption));
    switch (request.icon) {
        case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    static const std::pair<MessageButton, std::pair<QMessageBox::StandardButton, int>> kButtons[] = {
        {mbtOk, {QMessageBox::Ok, mrOk}},         {mbtCancel, {QMessageBox::Cancel, mrCancel}},
        {mbtAbort, {QMessageBox::Abort, mrAbort}}, {mbtRetry, {QMessageBox::Retry, mrRetry}},
        {mbtIgnore, {QMessageBox::Ignore, mrIgnore}}, {mbtYes, {QMessageBox::Yes, mrYes}},
        {mbtNo, {QMessageBox::No, mrNo}},         {mbtClose, {QMessageBox::Close, mrClose}},
    };
    std::map<int, int> resultOf;
    for (const auto& [flag, pair] : kButtons) {
        if (!(request.buttons & flag)) continue;
        box.addButton(pair.first);
        resultOf[pair.first] = pair.second;
        if (pair.second == request.defaultResult) box.setDefaultButton(pair.first);
    }
    FitTitle(box);
    if (request.centreOnScreen) {
        if (QScreen* screen = QApplication::primaryScreen()) {
            box.adjustSize();
            box.move(screen->geometry().center() - box.rect().center());
        }
    }
    const int pressed = box.exec();
    const auto it = resultOf.find(pressed);
    if (it != resultOf.end()) return it->second;
    // Closed without a button: the escape answer of the box.
    if (request.buttons & mbtCancel) return mrCancel;
    if (request.buttons & mbtNo) return mrNo;
    return request.defaultResult;
}
