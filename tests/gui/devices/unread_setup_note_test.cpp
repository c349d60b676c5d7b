// A device whose settings were never read from it (its read failed on a password, a lock or the
// radio) opens its setup with the project's defaults: the dialog's title says they were not read,
// as long as the dialog is open; a device read now or in an earlier session shows none.
#include "gui/devices/unread_setup_note.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <memory>
#include <string>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "tests/gui/support/registered_devices.h"

namespace VORNA_UNITY_ID {

namespace {

// The title of the setup dialog the element opens, read once it is shown; the dialog is closed.
std::string SetupTitle(TTOLKElement& e) {
    std::string title = "(no dialog)";
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // The dialog sets its title anew while it is open: the note stays.
        dialog->setWindowTitle(dialog->windowTitle());
        title = dialog->windowTitle().toStdString();
        dialog->reject();
    });
    poll.start();
    e.Nastaveni(false, -1);
    return title;
}

using UnreadSetupNote = RegisteredDialogsTest;

TEST_F(UnreadSetupNote, TheTitleOfANeverReadDeviceSaysItsSettingsWereNotRead) {
    const std::string note = " - " + LngText(nullptr, "DeviceState/NotRead");
    const struct {
        const char* name;
        int32_t lists;
        int32_t state;
        bool readBefore;
        bool marked;
    } cases[] = {
        {"read failed", laReal, 0, false, true},
        {"read now", laReal, msRead, false, false},
        {"read in an earlier session", laReal, 0, true, false},
        {"found, not in the project", laSearch, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(0x2A0201, 0);
        ASSERT_NE(e, nullptr);
        e->ArrayIdent = c.lists;
        e->CMDIMode = cmdiNormal;
        e->MemBase.State = c.state;
        e->MemBase.ReadDate = c.readBefore ? 46000.5 : 0;  // a date a project file kept
        const std::string title = SetupTitle(*e);
        ASSERT_NE(title, "(no dialog)");
        const bool marked = title.size() > note.size() && title.compare(title.size() - note.size(), note.size(), note) == 0;
        EXPECT_EQ(marked, c.marked) << title;
        EXPECT_EQ(title.find(note), title.rfind(note)) << "said once: " << title;
    }
    // Closed, the next dialog of a device read is left as it is.
    std::unique_ptr<TTOLKElement> read = RegisteredDeviceOf(0x2A0201, 0);
    read->ArrayIdent = laReal;
    read->MemBase.State = msRead;
    EXPECT_EQ(SetupTitle(*read).find(note), std::string::npos);
}

// After a read, the title says when the setup shows changes that read could not lay over the
// device's settings (they stand over the program's defaults), and names them; a change made
// before the first read keeps the note that nothing was read; a change made on settings read
// shows the device's own, without a note.
TEST_F(UnreadSetupNote, TheTitleSaysWhenItShowsChangesAReadCouldNotLay) {
    const std::string notRead = " - " + LngText(nullptr, "DeviceState/NotRead");
    const std::string notLaid =
        " - " + LngGetTextRepl(nullptr, "DeviceState/ChangesOverDefaults", "%w", "channel 1");
    const struct {
        const char* name;
        bool read;    // the device's settings were read
        bool unmet;   // the read could not lay the channel's change
        std::string note;
    } cases[] = {
        {"a read could not lay the change", true, true, notLaid},
        {"a change made on settings read", true, false, ""},
        {"a change made before the first read", false, false, notRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(0x2A0201, 0);
        ASSERT_NE(e, nullptr);
        e->ArrayIdent = laReal;
        e->CMDIMode = cmdiNormal;
        TTOLKObject* channel = e->ObjectOfIndex(0);
        ASSERT_NE(channel, nullptr);
        channel->MemConfigState = msChange;
        channel->ConfigTaken = c.read;
        channel->ConfigUnread.unmet = c.unmet;
        if (c.read) {
            e->MemBase.State = msRead;
            e->MemBase.ReadDate = 46000.5;
        } else {
            // The label changed before the first read: no sign of a read.
            e->MemBase.State = msChange;
            e->MemBase.Unread.base = e->MemBase.Mem;
        }
        const std::string title = SetupTitle(*e);
        ASSERT_NE(title, "(no dialog)");
        if (c.note.empty()) {
            EXPECT_EQ(title.find(notLaid), std::string::npos) << title;
            EXPECT_EQ(title.find(notRead), std::string::npos) << title;
        } else {
            EXPECT_TRUE(title.size() > c.note.size() && title.compare(title.size() - c.note.size(), c.note.size(), c.note) == 0)
                << title;
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
