/*
 * Keeps a combo box in step with a search index, where an item's data is the index plus 1 and no
 * selection stands for an index that is not set. FillSearchModeCombo comes first, as it stores the
 * hint that ShowSearchIndex puts up.
 */
#include "gui/setup/search_mode_combo.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>

#include <string>

#include "core/model/language.h"
#include "gui/common/combo_data.h"

namespace {

// What the list says while it shows no visibility, and the dialog's own hint of the list, kept
// meanwhile.
constexpr const char* kNotSetHintProperty = "searchModeNotSetHint";
constexpr const char* kOwnHintProperty = "searchModeOwnHint";

QString Text(const LanguageDocument* lng, const std::string& key) { return QString::fromStdString(LngText(lng, key)); }

void ShowNotSetHint(QComboBox& combo, bool notSet) {
    // A valid value means the not-set hint is up. The own hint is saved only when none is kept, so
    // a repeated call can't overwrite it with the not-set hint.
    const QVariant own = combo.property(kOwnHintProperty);
    if (notSet) {
        if (!own.isValid()) combo.setProperty(kOwnHintProperty, combo.toolTip());
        combo.setToolTip(combo.property(kNotSetHintProperty).toString());
    } else if (own.isValid()) {
        combo.setToolTip(own.toString());
        combo.setProperty(kOwnHintProperty, QVariant());
    }
}

}  // namespace

void FillSearchModeCombo(QComboBox& combo, int items, const LanguageDocument* lng) {
    const QSignalBlocker block(&combo);
    combo.clear();
    for (int i = 0; i < items; ++i) combo.addItem(Text(lng, "Config/SearchMode" + std::to_string(i)), i + 1);
    combo.setPlaceholderText(Text(lng, "Config/SearchModeNotSet"));
    // Once the user picks an item the list's own hint comes back.
    if (!combo.property(kNotSetHintProperty).isValid())
        QObject::connect(&combo, &QComboBox::currentIndexChanged, &combo, [&combo](int index) {
            // Connected once: a refill finds the property already set.
            if (index >= 0) ShowNotSetHint(combo, false);
        });
    combo.setProperty(kNotSetHintProperty, Text(lng, "Config/SearchModeNotSetHint"));
}

void ShowSearchIndex(QComboBox& combo, int32_t searchIndex) {
    const bool notSet = searchIndex < 0;
    if (notSet) {
        // An open list keeps its selection, so a refresh doesn't disturb the user's choice.
        if (!ComboDroppedDown(&combo)) combo.setCurrentIndex(-1);
    } else {
        const int visibility = searchIndex + 1;
        // Index 2 is visibility 3; without such an item it shows as "(3)".
        ComboSelectOrInsertData(&combo, visibility, QStringLiteral("(%1)").arg(visibility));
    }
    ShowNotSetHint(combo, notSet && combo.currentIndex() < 0);
}

int32_t ShownSearchIndex(const QComboBox& combo, int32_t kept) {
    return combo.currentIndex() < 0 ? kept : ComboSelectedData(&combo) - 1;
}
