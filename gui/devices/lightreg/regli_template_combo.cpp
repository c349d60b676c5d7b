#include "gui/devices/lightreg/regli_template_combo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVariant>

#include <algorithm>

#include "core/devices/lightreg/regli_setup_templates.h"
#include "core/model/language.h"

TRegliAskText RegliInputBox(QWidget* parent) {
    return [parent](const QString& title, const QString& prompt, const QString& value) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
        if (!ok) return std::nullopt;
        return text;
    };
}

void FillRegliTemplateCombo(QComboBox& combo, const std::vector<std::string>& texts) {
    const QSignalBlocker block(&combo);
    combo.clear();
    combo.addItem(QString::fromLatin1(kRegliNewTemplates));
    // An item names its template by the description; the whole text, which applying reads,
    // rides along as the item's data and shows as its hint.
    for (const std::string& text : texts) {
        const QString whole = QString::fromStdString(text);
        combo.addItem(QString::fromStdString(RegliTemplateDescription(text)), whole);
        combo.setItemData(combo.count() - 1, whole, Qt::ToolTipRole);
    }
    combo.setCurrentIndex(-1);
    // With no item selected the list says what it holds.
    combo.setPlaceholderText(QString::fromStdString(LngText(nullptr, "QuvexTemplates/Placeholder")));
    combo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The view sizes its items alike, by the first: the widest text is measured here.
    QAbstractItemView& view = *combo.view();
    const QFontMetrics metrics = view.fontMetrics();
    int text = 0;
    for (int i = 0; i < combo.count(); ++i) text = std::max(text, metrics.horizontalAdvance(combo.itemText(i)));
    int popup = text + 4 * metrics.averageCharWidth() + 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = combo.screen()) popup = std::min(popup, screen->availableGeometry().width());
    view.setMinimumWidth(popup);
    view.setTextElideMode(Qt::ElideRight);
}

std::optional<TRegliTemplateChoice> RegliTemplateChoice(const QComboBox& combo, int index, const TRegliAskText& ask) {
    if (index < 0 || index >= combo.count()) return std::nullopt;
    if (index > 0) {
        const QVariant whole = combo.itemData(index);
        return TRegliTemplateChoice{false, (whole.isValid() ? whole.toString() : combo.itemText(index)).toStdString()};
    }
    if (!ask) return std::nullopt;
    // A cancelled description saves nothing: the user has changed his mind.
    const std::optional<QString> answer = ask(QString::fromLatin1(kRegliTemplateTitle),
                                              QString::fromLatin1(kRegliTemplatePrompt),
                                              QString::fromLatin1(kRegliTemplateDefault));
    if (!answer) return std::nullopt;
    return TRegliTemplateChoice{true, answer->toStdString()};
}
