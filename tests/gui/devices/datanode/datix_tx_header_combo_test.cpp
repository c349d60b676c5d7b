/*
 * Fills one combo box three times in a row and checks texts, data values and selection for times,
 * for times with a template entry and for repeat counts.
 */
#include "gui/devices/datanode/datix_tx_header_combo.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "gui/common/combo_data.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr const char* kLanguage = R"(<?xml version="1.0" encoding="utf-8"?>
<Language code="EN"><DATIX><ObjData><Control>
  <MsgSendDelayNone>None</MsgSendDelayNone><MsgSendByCfg>By template</MsgSendByCfg>
</Control></ObjData></DATIX></Language>)";

}  // namespace

TEST(DatixTxHeaderCombo, ListsEveryValueWithItsText) {
    Ctx().lngDocument = LanguageDocument::FromText(kLanguage);
    QComboBox combo;
    // A leftover entry with data 1000 shows whether filling empties the list first; the last check
    // searches for it.
    combo.addItem("old", 1000);

    DatixFillTxHeaderCombo(nullptr, 2, &combo, 15, false);
    ASSERT_EQ(combo.count(), 256);
    EXPECT_EQ(combo.itemText(0), "None");
    EXPECT_EQ(ComboItemData(&combo, 255), 255);
    // Values count tenths of a second, so 255 reads 25.5 s and 15 reads 1.5 s.
    EXPECT_EQ(combo.itemText(255), "25.5 s");
    EXPECT_EQ(combo.currentText(), "1.5 s");
    EXPECT_EQ(ComboSelectedData(&combo), 15);

    // For the transmit setting "as the template says" (255) comes first and 255 is no time.
    DatixFillTxHeaderCombo(nullptr, 2, &combo, 255, true);
    ASSERT_EQ(combo.count(), 256);
    EXPECT_EQ(combo.itemText(0), "By template");
    // The template entry in row 0 shifts the rest by one: row 1 holds 0 and row 255 holds 254.
    EXPECT_EQ(ComboItemData(&combo, 1), 0);
    EXPECT_EQ(ComboItemData(&combo, 255), 254);
    EXPECT_EQ(combo.currentIndex(), 0);

    // A negative selection selects nothing new.
    DatixFillTxHeaderCombo(nullptr, 0, &combo, -1, false);
    EXPECT_EQ(combo.itemText(3), "4 x");
    EXPECT_EQ(combo.findData(1000), -1);
}

}  // namespace VORNA_UNITY_ID
