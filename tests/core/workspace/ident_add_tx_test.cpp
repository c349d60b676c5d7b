// A transmitter typed by its ID into the identification window.
#include "core/workspace/ident_add_tx.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/radio/tolk_kernel.h"
#include "tests/support/fake_ports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Runs IdentAddTxByID against a real kernel, with the device services faked and pointed at the
// fixture's own empty project.
class IdentAddTx : public ::testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = folder.Path().string();
        TTOLKInitElement::FillInitElements();
        FakeDeviceServicesPort& services = InstallFakeDeviceServices();
        // The family is the first byte of the ID: 460010 belongs to 0x46, while 5B0001 has a
        // family missing here.
        services.compatibleFamilies = {0x46, 0xA0};
        services.project = &project;
    }
    TempFolder folder;
    TTOLKElements project;
    TTOLKKernel kernel;
};

TEST_F(IdentAddTx, NewTransmittersJoinTheNewListProjectOnesStay) {
    // Refused are a text without digits, IDs of five and seven digits instead of six, and a family
    // that is not listed. A00001 is refused too, although 0xA0 is listed.
    for (const char* text : {"??????", "46001", "4600100", "5B0001", "A00001"}) {
        EXPECT_EQ(IdentAddTxByID(kernel, text), nullptr) << text;
    }
    EXPECT_EQ(project.FirstElement(), nullptr) << "nothing made of a refused text";

    TTOLKObject* heard = IdentAddTxByID(kernel, "460010");
    ASSERT_NE(heard, nullptr);
    ASSERT_NE(heard->Parent, nullptr);
    EXPECT_EQ(heard->Parent->ID, 0x460010);
    EXPECT_TRUE(heard->Parent->IsInArray(laSearch200)) << "a new device";

    // Moves the device into the project by hand, so that a second call putting it back on the new
    // list would show.
    heard->Parent->ArrayIdent = laReal;
    TTOLKObject* again = IdentAddTxByID(kernel, "460010");
    ASSERT_EQ(again, heard) << "the device the kernel already has";
    EXPECT_EQ(heard->Parent->ArrayIdent, laReal) << "a project device stays as it is";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
