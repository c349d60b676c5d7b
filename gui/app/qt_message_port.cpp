#include "gui/app/qt_message_port.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>

#include <map>
#include <string>

#include "core/model/language.h"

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
