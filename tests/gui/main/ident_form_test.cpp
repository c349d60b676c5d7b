#include "gui/main/ident_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

#include <memory>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/radio_message.h"
#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/program_context.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/main_form.h"
#include "tests/support/test_context.h"

namespace {

// A transmitter heard while searching, outside the project.
class HeardTx final : public TTOLKElement {
public:
    explicit HeardTx(int32_t id) {
        ID = id;
        Platny = true;
        ArrayIdent = laSearch200;
        CMDIMode = cmdiTxOnly;
        IDNum = 1;
        Objects = std::make_unique<TTOLKObject>();
        Objects->Parent = this;
        Objects->ID = id;
    }
    int32_t DejTyp(const TTOLKObject*, bool) override { return 0; }
    TTOLKObject* ObjectOfTxID(int32_t id, bool) override { return id == ID ? Objects.get() : nullptr; }
};

TEST(IdentForm, OpensCompactAndGrowsWithTheFirstTransmitter) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm main;
    ASSERT_TRUE(main.IsBuilt());
    TQtIdentFormPort port(*main.Core(), &main);
    port.ShowIdentForm(nullptr, 0x124);
    TIdentForm* form = port.Form();
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_GE(form->width(), 600);
    EXPECT_FALSE(form->IdentGrid->isVisible()) << "only the header until a transmitter is heard";
    EXPECT_EQ(form->height(), form->IdentTopPanel->height());
    EXPECT_TRUE(port.IdentFormActive());
    EXPECT_TRUE(port.IdentFormOpenedFromTree());
    EXPECT_EQ(form->IdentFiltrTabControl->currentIndex(), kIdentTabAll);

    // A second open keeps the one window.
    port.ShowIdentForm(nullptr, 0x28);
    EXPECT_EQ(port.Form(), form);

    ASSERT_NE(ProjectElements(), nullptr);
    HeardTx& tx = static_cast<HeardTx&>(
        *ProjectElements()->Add(std::make_unique<HeardTx>(0x5A0101)));
    TTOLKMessage m;
    m.DevID = tx.ID;
    m.MsgType = 2;
    m.MsgData[0] = 7;
    m.MsgData[1] = 2;
    m.MsgData[2] = 0x80;
    m.MsgData[6] = 0x10;
    m.RSSI = -55;
    port.IdentFormAddMessage(m, tx.Objects.get(), 0);
    ASSERT_EQ(port.Table().HighestRow(), 1) << "taken";
    ASSERT_NE(main.Core()->RFKernel->HledejID(0x5A0101), nullptr);
    form->RefreshStep();
    QApplication::processEvents();
    ASSERT_EQ(port.Table().HighestRow(), 1);
    EXPECT_TRUE(form->IdentGrid->isVisible());
    EXPECT_GT(form->height(), form->IdentTopPanel->height());
    ASSERT_EQ(form->IdentGrid->rowCount(), 1);
    EXPECT_EQ(form->IdentGrid->item(0, 3)->text().trimmed(), "5A0101");
    EXPECT_EQ(form->IdentGrid->item(0, 4)->text().trimmed(), "[5A0101]");
    EXPECT_EQ(form->IdentGrid->currentRow(), 0) << "moved to the top and selected";
    EXPECT_EQ(port.IdentFormSelectedID(), 0x5A0101);
    EXPECT_TRUE(form->IdentInfoAddButton->isVisibleTo(form)) << "outside the project: the add button";
    form->grab().save(QString::fromStdString(::testing::TempDir()) + "ident_form.png");

    port.CloseIdentForm();
    EXPECT_EQ(port.Form(), nullptr);
    EXPECT_FALSE(port.IdentFormActive());
    EXPECT_TRUE(port.Table().Empty()) << "closing empties the table";
}

}  // namespace
