#pragma once
#include <cstdint>

class QComboBox;
class TTOLKElement;

// Fills a list with the values of transmit-template header byte `field` (H0..H5), each
// item's data its value: 0 to 255, or with `forControl` 255 ("as the template says")
// first and then 0 to 254. Selects the item of `selected` when that is 0 or more.
void DatixFillTxHeaderCombo(const TTOLKElement* element, int32_t field, QComboBox* combo, int32_t selected,
                            bool forControl);
