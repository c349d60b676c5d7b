// The links page lists the records of the receiver selected in the outputs tree.
#include "gui/main/links_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QTableWidget>

#include <memory>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/links_view_rules.h"
#include "core/workspace/main_window_core.h"
#include "gui/main/main_form.h"
#include "gui/main/middle_pages.h"
#include "tests/support/project_builder.h"
#include "tests/support/test_context.h"

namespace {

TTreeNode* NodeOf(TDeviceTree& tree, const TEIOClass* data) {
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        if (n->Data() == data) return n;
    return nullptr;
}

TEST(LinksView, SelectingAReceiverFillsTheGridAndAToggleChangesTheProject) {
    Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
    TMainForm form;
    ASSERT_TRUE(form.IsBuilt());
    form.resize(1000, 640);
    form.show();
    QApplication::processEvents();
    TMainWindowCore& core = *form.Core();
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    TTOLKElement* tx = project_builder::AddDevice(project, 0xBC0001, 1);
    TTOLKElement* rx = project_builder::AddDevice(project, 0xBC0011, 2);
    ASSERT_TRUE(tx && rx);
    rx->MemTx.Mem.assign(64 * 16, 0xFF);
    rx->MemTx.Length = 64 * 16;
    auto& m = rx->MemTx.Mem;
    std::fill(m.begin(), m.begin() + 16, uint8_t{0});
    const int32_t txID = tx->ObjectOfIndex(0)->ID;
    m[0] = static_cast<uint8_t>(txID >> 16);
    m[1] = static_cast<uint8_t>(txID >> 8);
    m[2] = static_cast<uint8_t>(txID);
    m[3] = 0x82;
    m[7] = 0x01;
    rx->UpdateTxRecMem(-2, 0);
    rx->FirstTxRec()->State = trsREAD;
    for (TTOLKObject* o = rx->Objects.get(); o; o = o->Next()) o->ObjType = 1;
    core.RefreshTrees();
    form.MiddlePageControl()->setCurrentWidget(form.MiddlePageControl()->VazbyTab());
    QApplication::processEvents();
    ASSERT_EQ(core.ViewMode, 2);

    TDeviceTree* right = core.ActiveRightTree();
    ASSERT_NE(right, nullptr);
    TTreeNode* node = NodeOf(*right, rx);
    ASSERT_NE(node, nullptr);
    right->Select(node);
    core.TreeChangeProcess(&core.RightTreeSetup, true);
    QApplication::processEvents();

    auto* grid = form.findChild<QTableWidget*>("VazbyGrid");
    auto* bar = form.findChild<QProgressBar*>("VazbyUsedProgress");
    ASSERT_TRUE(grid && bar);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(bar->maximum(), 64);
    EXPECT_EQ(bar->value(), 1);
    ASSERT_GE(grid->rowCount(), 1) << "the receiver's record is listed";
    EXPECT_EQ(grid->item(0, 0)->text(), "1");

    project.iSaved = true;
    VazbyToggleRecordFlag(*rx->FirstTxRec(), TLinksRecordFlag::Locked);
    EXPECT_FALSE(project.iSaved) << "the toggle marks the project changed";
    form.close();
}

}  // namespace
