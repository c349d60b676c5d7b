/*
 * Passes device IDs to NewIDProcess as if they had just been heard and checks what the project
 * list then holds. The fixture's fake services point at the same list that AddDevice fills, so the
 * kernel finds prepared devices there and adds new ones to it. SetUp has to fill the type table
 * and install the services before the first ID is processed. The last test removes invalid devices
 * through ArrayClear.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/program_context.h"
#include "core/radio/tolk_kernel.h"
#include "tests/support/fake_ports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

// Devices heard on the radio entering the project through the session kernel.

namespace {

class TolkRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = folder.Path().string();
        TTOLKInitElement::FillInitElements();
        FakeDeviceServicesPort& services = InstallFakeDeviceServices();
        // Matches the top byte of the IDs the tests expect to be accepted, such as 0x460020;
        // 0x990001 is outside it.
        services.compatibleFamilies = {0x46};
        services.project = &project;
    }
    // The list owns the device; the returned pointer is for comparing and reading only.
    TTOLKElement* AddDevice(int32_t id, int32_t arrayIdent, bool valid) {
        auto e = std::make_unique<TTOLKElement>();
        e->ID = id;
        e->IDNum = 1;
        e->ArrayIdent = arrayIdent;
        e->Platny = valid;
        return project.Add(std::move(e));
    }
    // Members are destroyed in reverse order, so the kernel goes before the devices and the folder
    // goes last.
    TempFolder folder;
    TTOLKElements project;
    TTOLKKernel kernel;
};

TEST_F(TolkRegistration, ARemovedDeviceHeardAgainReturnsToTheSearchLists) {
    TTOLKElement* removed = AddDevice(0x460010, 0x8000, false);
    EXPECT_EQ(kernel.NewIDProcess(nullptr, 0x460010, -60, nullptr, 5), removed);
    EXPECT_EQ(removed->ArrayIdent, 0x200) << "heard with a message of types 0..15";
    EXPECT_TRUE(removed->Platny) << "valid again";
    // 0x700 is a mask of several lists, and 0x200 is one of its bits.
    EXPECT_TRUE(removed->IsInArray(0x700));

    TTOLKElement* other = AddDevice(0x460030, 0x8000, false);
    // The last argument is the message type: 0x20 lies outside 0..15, so this device lands in
    // 0x100 instead of 0x200.
    EXPECT_EQ(kernel.NewIDProcess(nullptr, 0x460030, -60, nullptr, 0x20), other);
    EXPECT_EQ(other->ArrayIdent, 0x100);
    EXPECT_EQ(project.Count(0xFFFF), 2) << "nothing new was made";
}

TEST_F(TolkRegistration, ProjectDevicesStayAndUnknownOnesAreMade) {
    TTOLKElement* inProject = AddDevice(0x460010, 2, true);
    EXPECT_EQ(kernel.NewIDProcess(nullptr, 0x460010, -60, nullptr, 5), inProject);
    // Being heard must not move a device out of the project list, whatever the message type.
    EXPECT_EQ(inProject->ArrayIdent, 2);

    TTOLKElement* made = kernel.NewIDProcess(nullptr, 0x460020, -60, nullptr, 5);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ID, 0x460020);
    EXPECT_TRUE(made->ZmenaZobrazeni);
    // The new device can be found by its ID at once, so hearing it again would not need a second
    // one.
    EXPECT_EQ(kernel.HledejElementID(0x460020), made);
    EXPECT_EQ(project.Count(0xFFFF), 2);

    EXPECT_EQ(kernel.NewIDProcess(nullptr, 0x990001, -60, nullptr, 5), nullptr) << "unknown device type";
    EXPECT_EQ(project.Count(0xFFFF), 2);
}

TEST_F(TolkRegistration, ArrayClearMovesTheHead) {
    TTOLKElement* a = AddDevice(0x460010, 2, false);
    TTOLKElement* b = AddDevice(0x460020, 2, true);
    TTOLKElement* head = kernel.PrvniPrvek();
    ASSERT_EQ(head, a);
    // Takes the head by reference and moves it to the first device that remains. A caller walking
    // the list has to go on from the updated pointer, not from the old one.
    kernel.ArrayClear(head, acInvalid);
    EXPECT_EQ(head, b);
    EXPECT_EQ(kernel.PrvniPrvek(), b);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
