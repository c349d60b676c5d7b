/*
 * Drives the log view on a main window core with a fake transceiver. Hear hands a message to the
 * core as the sniffer would; while LogEnabled is set it enters the project's log and becomes a
 * grid row, and the view reports through callbacks that the fixture counts. Rows point to the
 * log's own messages, so clearing the log or leaving the project must empty the grid as well. The
 * filter dialog is a port answered by the test, which leaves its choice in the program context.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app/project_file.h"
#include "core/model/program_context.h"
#include "core/radio/message_logger.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/log_view_core.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/workspace/core_on_fake_transceiver.h"
#include "tests/support/project_builder.h"

namespace VORNA_UNITY_ID {

namespace {

// The message filter dialog as the test answers it.
class FakeFilterForm final : public ILogFilterFormPort {
public:
    // The counter belongs to the test, so the form may be shown only while that variable lives.
    explicit FakeFilterForm(bool ok, int& shown) : ok_(ok), shown_(shown) {}
    bool Available() const override { return true; }
    bool ShowFilterForm() override {
        ++shown_;
        // The commas make one statement of the three assignments, so all of them depend on ok_: a
        // cancelled dialog leaves the filter as it was.
        if (ok_) Ctx().viewFilter.MsgType_Enabled = true, Ctx().viewFilter.MsgType = {3}, Ctx().viewFilter.MsgTypeMask = {0xFF};
        return ok_;
    }

private:
    bool ok_;
    int& shown_;
};

class LogViewCoreTest : public CoreOnFakeTransceiver {
protected:
    void SetUp() override {
        CoreOnFakeTransceiver::SetUp();
        // The base SetUp must run first, since the view is built on the core it provides.
        view = std::make_unique<TLogViewCore>(*core);
        view->OnRowsAppended = [this] { ++appended; };
        view->OnReset = [this] { ++resets; };
        view->OnTimeColumnChanged = [this] { ++timeChanges; };
    }
    // The view goes while the core and the counters its callbacks write to still exist.
    void TearDown() override { view.reset(); }

    void Hear(uint8_t type, uint32_t tick) {
        auto m = project_builder::LogMessage(tick);
        m->MsgType = type;
        // The core gets the pointer itself, not a copy, and may take the message over; whatever it
        // leaves ends with m.
        core->SnifferNewMessage(*core->SnifferKernel, m);
    }

    std::unique_ptr<TLogViewCore> view;
    int appended = 0;
    int resets = 0;
    int timeChanges = 0;
};

TEST_F(LogViewCoreTest, HeardMessagesBecomeRowsWhileLoggingIsOn) {
    Hear(2, 100);
    EXPECT_EQ(view->Grid.RowCount(), 0u) << "logging starts off";
    core->LogEnabled = true;
    Hear(2, 200);
    Hear(3, 300);
    ASSERT_EQ(view->Grid.RowCount(), 2u);
    EXPECT_EQ(appended, 2);
    // The same object, not an equal one: the grid shows the log's message.
    EXPECT_EQ(view->Grid.Message(1), project->Log->iLastMessage());
    EXPECT_FALSE(view->Grid.Message(0)->TimeRef) << "cleared on arrival";
    // Time since the row before: 300 - 200 = 100 ms, the plus marking a difference between
    // neighbours.
    EXPECT_EQ(view->Grid.TimeCell(1).text, "+0,100");
}

TEST_F(LogViewCoreTest, LogButtonSwitchesLoggingAndClearsWhenSwitchedOn) {
    // Gives the first click something to clear, so that the count of 0 below means something.
    project_builder::AddLog(*project, 5);
    int connects = 0;
    auto connect = [&connects] { ++connects; };

    transceiver->opened = true;
    view->LogButtonClick(true, connect);
    EXPECT_TRUE(core->LogEnabled);
    EXPECT_EQ(project->Log->iMessageCount(), 0) << "switching on clears the log";
    EXPECT_EQ(resets, 1);
    Hear(2, 100);
    // The same call as before now switches off: with true the button toggles, and only the change
    // to on clears.
    view->LogButtonClick(true, connect);
    EXPECT_FALSE(core->LogEnabled);
    EXPECT_EQ(project->Log->iMessageCount(), 1) << "switching off keeps it";
    EXPECT_EQ(view->Grid.RowCount(), 1u);
    EXPECT_EQ(connects, 0);

    // Closed: logging on and the connect command, without clearing.
    view->LogButtonClick(false, connect);
    EXPECT_TRUE(core->LogEnabled);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(project->Log->iMessageCount(), 1);
    // With false the button does not toggle, so a second click while the link is still closed
    // cannot stop the logging.
    view->LogButtonClick(false, connect);
    EXPECT_TRUE(core->LogEnabled) << "stays on";
}

TEST_F(LogViewCoreTest, ReferenceToggleChangesTheProjectAndTheTimeColumn) {
    core->LogEnabled = true;
    for (uint32_t t : {100u, 300u, 600u}) Hear(2, t);
    // Set after the messages are heard, so that only the toggle can turn it false again.
    project->iSaved = true;
    view->ToggleRef(1);
    EXPECT_TRUE(project->Log->iFirstMessage()->Dalsi->TimeRef);
    EXPECT_EQ(view->Grid.TimeCell(1).text, "*REF*");
    // Counted from the reference row, 600 - 300 = 300 ms, and written without the plus.
    EXPECT_EQ(view->Grid.TimeCell(2).text, "0,300");
    EXPECT_EQ(timeChanges, 1);
    EXPECT_FALSE(project->iSaved) << "the project-changed message";
    // Rows run from 0 to 2 here; an index past them changes nothing and calls nobody.
    view->ToggleRef(7);
    EXPECT_EQ(timeChanges, 1) << "no such row";
}

TEST_F(LogViewCoreTest, FilterButtonRebuildsOnOkOnly) {
    EXPECT_FALSE(view->FilterButtonEnabled()) << "no dialog until it is registered";
    // Without a port the click must return quietly, with no rebuild.
    view->LogFilterButtonClick();
    EXPECT_EQ(resets, 0);
    core->LogEnabled = true;
    // Four rows, of which the filter set by the form passes the two of type 3.
    for (uint8_t type : {2, 3, 3, 5}) Hear(type, 100u * type);
    int shown = 0;
    view->SetFilterFormPort(std::make_unique<FakeFilterForm>(false, shown));
    EXPECT_TRUE(view->FilterButtonEnabled());
    view->LogFilterButtonClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(view->Grid.RowCount(), 4u) << "Cancel keeps the grid";
    view->SetFilterFormPort(std::make_unique<FakeFilterForm>(true, shown));
    view->LogFilterButtonClick();
    EXPECT_EQ(view->Grid.RowCount(), 2u) << "only type 3";
    // Counts both clicks: the cancelled one added no reset, the accepted one exactly one.
    EXPECT_EQ(resets, 1);
}

TEST_F(LogViewCoreTest, ClearAndProjectChangeEmptyTheGrid) {
    core->LogEnabled = true;
    Hear(2, 100);
    Hear(2, 200);
    // Must empty both sides, the grid and the project's log, as the next two checks show.
    view->LogClear();
    EXPECT_EQ(view->Grid.RowCount(), 0u);
    EXPECT_EQ(project->Log->iMessageCount(), 0);
    Hear(2, 300);
    EXPECT_EQ(view->Grid.RowCount(), 1u) << "the first message after a clear";
    // Detaching comes before a project is replaced; a row kept past it could point to a message
    // that is gone.
    core->ViewsDetach(false, false);
    EXPECT_EQ(view->Grid.RowCount(), 0u) << "nothing kept of the old project";
    // Pairs with the detach, so the fixture ends with its views attached again.
    core->ViewsAttach(false, false);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
