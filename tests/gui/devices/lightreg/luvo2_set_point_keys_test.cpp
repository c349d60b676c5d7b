// The regulator's set points of a planned sensor with a DALI controller, as the user meets them:
// Project -> Add a virtual device, its setup, regulator [1]. A set point is a choice of a list:
// keys typed into it pick an item whose text starts with them, or leave the choice as it was,
// and OK stores the item the list shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/workspace/virtual_device_rows.h"
#include "gui/devices/lightreg/luvo2_regli_page.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

std::unique_ptr<TTOLKElement> PlannedSensorWithDali() {
    TVirtualDeviceOffer offer;
    offer.classFilter = ectLuvo2;
    for (TTOLKInitElement* row : OfferedVirtualRows(offer))
        if (row->GetTypeNameStr() == "Presence and light sensor, DALI")
            return TTOLKInitElement::NewElementVirtual(row->IDbits, row->TempVarVerBuild(), -1);
    return nullptr;
}

// The dialog on regulator [1].
void ShowFirstRegulator(TLuvo2SetupForm& form) {
    form.show();
    form.PageControl->setCurrentWidget(form.RegTabs[0]);
    QApplication::processEvents();
}

struct TSetPointKeys {
    bool Normal;  // the normal set point, else the low one
    const char* Keys;
};

class Luvo2SetPointKeysTest : public testing::TestWithParam<TSetPointKeys> {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().programFolder = SourceDir();
        TTOLKInitElement::FillInitElements();
    }
    static QComboBox* SetPointOf(TLuvo2SetupForm& form, bool normal) {
        return normal ? form.RegliPage->NormalLevelCombo : form.RegliPage->LowLevelCombo;
    }
};

TEST_P(Luvo2SetPointKeysTest, KeysPickAListedItemAndOKStoresTheOneShown) {
    const TSetPointKeys keys = GetParam();
    std::unique_ptr<TTOLKElement> device = PlannedSensorWithDali();
    ASSERT_NE(device, nullptr);
    std::string shown;
    int stored = -1;
    {
        TLuvo2SetupForm form(nullptr, *device, false, -1);
        ShowFirstRegulator(form);
        QComboBox* combo = SetPointOf(form, keys.Normal);
        ASSERT_TRUE(combo->isVisible());
        const QString before = combo->currentText();
        combo->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(combo, keys.Keys);
        shown = combo->currentText().toStdString();
        EXPECT_TRUE(combo->currentText() == before || combo->currentText().startsWith(QString(keys.Keys).left(1), Qt::CaseInsensitive))
            << "keys \"" << keys.Keys << "\" turned \"" << before.toStdString() << "\" into \"" << shown << "\"";
        EXPECT_FALSE(combo->isEditable()) << "a set point is chosen from its list, never typed";
        stored = combo->currentData().toInt();
        form.OKButton->click();
    }
    // Reopened, the dialog shows what OK stored.
    TLuvo2SetupForm again(nullptr, *device, false, -1);
    ShowFirstRegulator(again);
    EXPECT_EQ(SetPointOf(again, keys.Normal)->currentText().toStdString(), shown);
    EXPECT_EQ(SetPointOf(again, keys.Normal)->currentData().toInt(), stored);
}

INSTANTIATE_TEST_SUITE_P(NormalAndLow, Luvo2SetPointKeysTest,
                         testing::Values(TSetPointKeys{true, "99999999"}, TSetPointKeys{false, "abc"},
                                         TSetPointKeys{true, "-5"}, TSetPointKeys{false, "1"}));

}  // namespace

}  // namespace VORNA_UNITY_ID
