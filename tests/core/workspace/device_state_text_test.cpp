#include "core/workspace/device_state_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/workspace/grid_state_cells.h"
#include "core/workspace/session_failure_line.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

// A device's state mark in the trees is said in words: the session's failure first, else how
// far its memories are; nothing for a device read and unchanged. The info page's note column
// shows the same words.

namespace {

TEST(DeviceStateText, SaysWhyTheDeviceIsMarked) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    struct Case {
        TCMDIState cmdiState;
        int32_t elementState;
        std::string text;
    };
    const Case cases[] = {
        {stCMDIOff, 0, "Memories not read yet: read the device"},
        {stCMDIOff, 8, ""},
        {stCMDIOff, 1, "Waiting to be read"},
        {stCMDIOff, 8 | 32, "Changes waiting to be written"},
        {stCMDILost, 8, "Not responding"},
        {stCMDIDeviceLock, 0, "Device is locked now (#"},
        {stCMDIBadPass, 1, "Invalid password"},
        {stCMDINotRead, 8, "Memory not read: channel settings (its answers came back short)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto device = MakeProjectDevice(0x2A0201, 1);
        device->CMDIState = c.cmdiState;
        device->LastElementState = c.elementState;
        if (c.cmdiState == stCMDINotRead) device->MemOBJ.ReadFault = kReadFaultShort;
        const std::string text = DeviceStateText(*device);
        if (c.text.empty()) EXPECT_EQ(text, "");
        else EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
        // The info page's note column says the same.
        const std::string note = GridNoteCell(TDeviceGridKind::Info, *device, TGridStateOptions{}).Text;
        if (c.text.empty()) {
            EXPECT_EQ(note, "");
        } else {
            EXPECT_NE(note.find(c.text), std::string::npos) << note;
        }
    }
}

// The fixed texts of a refused password and of a lock are explained after them: a device asks
// for a password also when none was ever entered, and the lock's number is the device's code.
TEST(DeviceStateText, ARefusedPasswordAndALockAreExplained) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    auto device = MakeProjectDevice(0x2A0201, 1);
    device->CMDIState = stCMDIBadPass;
    EXPECT_EQ(DeviceStateText(*device), "Invalid password - " + LngText(nullptr, "DeviceState/AsksForPassword"));
    EXPECT_NE(SessionFailureLine(*device).find("Invalid password - the device asks for a password"), std::string::npos)
        << SessionFailureLine(*device);

    device->CMDIState = stCMDIDeviceLock;
    device->CMDIErrDataSet(stCMDIDeviceLock, "1234");
    const std::string locked = DeviceStateText(*device);
    EXPECT_EQ(locked.rfind("Device is locked now (#1234) - ", 0), 0u) << locked;
    EXPECT_NE(locked.find("#1234 is the lock code"), std::string::npos) << locked;
    EXPECT_NE(SessionFailureLine(*device).find("#1234 is the lock code"), std::string::npos);

    device->CMDIState = stCMDILost;
    EXPECT_EQ(SessionFailureExplanation(*device), "") << "the other failures say enough";
}

// Only a remotely configurable device of the project has a state to tell.
TEST(DeviceStateText, NothingForDevicesWithoutSessions) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    auto txOnly = MakeProjectDevice(0x2A0201, 1);
    txOnly->CMDIMode = cmdiTxOnly;
    auto found = MakeProjectDevice(0x2A0202, 1);
    found->ArrayIdent = laSearch;
    found->CMDIState = stCMDILost;
    EXPECT_EQ(DeviceStateText(*txOnly), "");
    EXPECT_EQ(DeviceStateText(*found), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
