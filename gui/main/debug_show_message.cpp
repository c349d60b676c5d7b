#include "gui/main/debug_show_message.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

}  // namespace

TTOLKDebugShowMessage::TTOLKDebugShowMessage(QWidget* owner) : QDialog(owner) {
    setObjectName("TOLKDebugShowMessage");
    resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo1");
    Memo->setReadOnly(true);
    // Dumps line up in columns; long lines scroll instead of wrapping.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo);
}

void DebugShowMessage(QWidget* owner, const std::string& aText, const std::string& aCaption) {
    TTOLKDebugShowMessage form(owner);
    form.setWindowTitle(QString::fromStdString(aCaption));
    // Texts of the core break lines with a carriage return and a line feed, or with either.
    QString text = QString::fromStdString(aText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    form.Memo->setPlainText(text);
    form.exec();
}
