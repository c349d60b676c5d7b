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

// The fixed texts of a refused password and of a lock stay as they are in the info page's
// note; the note's hint, the tree's mark and the failure line explain them: whether the project
// holds a password for the device and where to type it, and what a lock's number is.
TEST(DeviceStateText, ARefusedPasswordAndALockAreExplained) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const std::string passItem = LngText(nullptr, "PopupMenu/PassSet");
    const auto text = [](const char* key, const char* placeholder, const std::string& value) {
        return LngGetTextRepl(nullptr, key, placeholder, value);
    };
    struct Case {
        const char* what;
        TCMDIState state;
        const char* storedPass;
        const char* lockCode;
        std::string note;
        std::string explanation;
    };
    const Case cases[] = {
        {"password, none stored", stCMDIBadPass, "", "", "!! Invalid password!!",
         text("DeviceState/AsksForPasswordNone", "%m", passItem)},
        {"password, one stored", stCMDIBadPass, "|1|abcd|", "", "!! Invalid password!!",
         text("DeviceState/AsksForPassword", "%m", passItem)},
        {"lock with its code", stCMDIDeviceLock, "", "1234", "!! Device is locked now (#1234)!!",
         text("DeviceState/LockedCode", "%c", "1234")},
        {"lock without a code", stCMDIDeviceLock, "", "", "!! Device is locked now (#)!!",
         LngText(nullptr, "DeviceState/LockedNoCode")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto device = MakeProjectDevice(0x2A0201, 1);
        device->CMDIState = c.state;
        device->Heslo = c.storedPass;
        if (*c.lockCode) device->CMDIErrDataSet(stCMDIDeviceLock, c.lockCode);
        const std::string fixed = c.note.substr(3, c.note.size() - 5);
        const std::string words = fixed + " - " + c.explanation;
        ASSERT_FALSE(c.explanation.empty());
        EXPECT_EQ(SessionFailureExplanation(*device), c.explanation);
        EXPECT_EQ(DeviceStateText(*device), words);
        EXPECT_NE(SessionFailureLine(*device).find(": " + words), std::string::npos) << SessionFailureLine(*device);
        const TGridCell note = GridNoteCell(TDeviceGridKind::Info, *device, TGridStateOptions{});
        EXPECT_EQ(note.Text, " " + c.note);
        EXPECT_EQ(note.Hint, words);
    }
    // The words name the menu item where the password is typed, and say whether one is held.
    auto none = MakeProjectDevice(0x2A0202, 1);
    none->CMDIState = stCMDIBadPass;
    EXPECT_NE(SessionFailureExplanation(*none).find("holds none"), std::string::npos);
    EXPECT_NE(SessionFailureExplanation(*none).find(passItem), std::string::npos);

    auto lost = MakeProjectDevice(0x2A0203, 1);
    lost->CMDIState = stCMDILost;
    EXPECT_EQ(SessionFailureExplanation(*lost), "") << "the other failures say enough";
    EXPECT_EQ(GridNoteCell(TDeviceGridKind::Info, *lost, TGridStateOptions{}).Hint, "") << "the note is its own hint";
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
