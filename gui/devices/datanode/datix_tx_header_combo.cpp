/*
 * Fills a combo box with the 256 values of a header byte, keeping each value as item data so that
 * selecting does not depend on the row.
 */
#include "gui/devices/datanode/datix_tx_header_combo.h"

#include <QComboBox>
#include <QString>

#include "core/devices/datanode/datix_texts.h"
#include "gui/common/combo_data.h"

namespace {

void AddValue(const TTOLKElement* element, int32_t field, QComboBox* combo, int32_t value, bool forControl) {
    combo->addItem(QString::fromStdString(DatixTxHeaderValueText(element, field, value, forControl)), value);
}

}  // namespace

void DatixFillTxHeaderCombo(const TTOLKElement* element, int32_t field, QComboBox* combo, int32_t selected,
                            bool forControl) {
    if (!combo) return;
    combo->clear();
    // With `forControl` 255 moves to the top and the loop stops at 254, so it is not listed twice;
    // value 0 is then in row 1.
    if (forControl) AddValue(element, field, combo, 255, forControl);
    const int32_t last = forControl ? 254 : 255;
    for (int32_t value = 0; value <= last; ++value) AddValue(element, field, combo, value, forControl);
    if (selected >= 0) ComboSelectData(combo, selected);
}
