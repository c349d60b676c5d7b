#include "gui/setup/search_mode_combo.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QString>

#include <string>

#include "core/model/language.h"
#include "gui/common/combo_data.h"

void FillSearchModeCombo(QComboBox& combo, int items, const LanguageDocument* lng) {
    const QSignalBlocker block(&combo);
    combo.clear();
    for (int i = 0; i < items; ++i)
        combo.addItem(QString::fromStdString(LngText(lng, "Config/SearchMode" + std::to_string(i))), i + 1);
}

void ShowSearchIndex(QComboBox& combo, int32_t searchIndex) {
    const int visibility = searchIndex + 1;
    ComboSelectOrInsertData(&combo, visibility, QStringLiteral("(%1)").arg(visibility));
}

int32_t ShownSearchIndex(const QComboBox& combo, int32_t kept) {
    return combo.currentIndex() < 0 ? kept : ComboSelectedData(&combo) - 1;
}
