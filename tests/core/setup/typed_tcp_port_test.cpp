// A network port typed into a field: taken as digits, kept at the nearest port, or not read.
#include "core/setup/typed_tcp_port.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/program_context.h"
#include "tests/support/english_language.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(TypedTcpPort, ATypedPortIsTakenKeptAtTheNearestOrLeftAsItWas) {
    std::string error;
    Ctx().lngDocument = EnglishLanguageFile(error);
    ASSERT_NE(Ctx().lngDocument, nullptr) << error;
    struct Case {
        const char* typed;
        TTypedTake take;
        const char* port;  // afterwards; "9600" is the port before
    };
    // A taken port is stored as its plain number, not as typed: 0009 becomes 9, +80 becomes 80,
    // and the blanks around 1 go. Numbers above 65535 end there, however long they are; 0 and -5
    // end at 1.
    const Case cases[] = {
        {"9500", TTypedTake::Taken, "9500"},     {" 1 ", TTypedTake::Taken, "1"},
        {"65535", TTypedTake::Taken, "65535"},   {"0009", TTypedTake::Taken, "9"},
        {"65536", TTypedTake::Kept, "65535"},    {"99999999", TTypedTake::Kept, "65535"},
        {"99999999999999999999999", TTypedTake::Kept, "65535"},
        {"0", TTypedTake::Kept, "1"},            {"-5", TTypedTake::Kept, "1"},
        {"abc", TTypedTake::Unreadable, "9600"}, {"", TTypedTake::Unreadable, "9600"},
        {"95 00", TTypedTake::Unreadable, "9600"}, {"+80", TTypedTake::Taken, "80"},
        {"-", TTypedTake::Unreadable, "9600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The port is text that the call changes in place, so 9600 still standing afterwards
        // proves that unreadable input did not touch it.
        std::string port = "9600";
        const TTypedOutcome outcome = TakeTcpPort(c.typed, port);
        EXPECT_EQ(outcome.Take, c.take);
        EXPECT_EQ(port, c.port);
        if (c.take == TTypedTake::Kept) {
            EXPECT_EQ(outcome.Shown, c.port);
            EXPECT_NE(outcome.Text.find("(1 to 65535): it keeps " + std::string(c.port)), std::string::npos) << outcome.Text;
        }
        if (c.take == TTypedTake::Unreadable) {
            EXPECT_EQ(outcome.Text, "The network port must be a number from 1 to 65535: \"" + std::string(c.typed) + "\"");
        }
        // IsTcpPort agrees with Taken alone: 0 and 65536 can be read and are kept at an end, yet
        // it answers false for them, just as it does for abc.
        EXPECT_EQ(IsTcpPort(c.typed), c.take == TTypedTake::Taken);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
