/*
 * Checks the message shown when connecting fails or a connection is lost. Each row fills a
 * TTransceiverFailure, and TransceiverFailureText picks the language text from the error code, the
 * reason the opening failed, the run under way and whether work was left. The language document
 * must be in the program context first, because the texts come from there. The rows are then
 * compared with each other, so two different failures cannot share one wording unnoticed.
 */
#include "core/workspace/transceiver_failure_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "core/radio/com_drv_data.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "core/workspace/read_all_run.h"
#include "tests/support/english_language.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(TransceiverFailureText, EachFailureSaysWhatItWasAndWhere) {
    std::string error;
    Ctx().lngDocument = EnglishLanguageFile(error);
    ASSERT_NE(Ctx().lngDocument, nullptr) << error;
    const struct {
        int32_t errCode;
        const char* setup;
        int32_t openFailure;
        // Empty when no run was under way. A run over many devices has its own text with a count,
        // while a command to one device has none.
        std::optional<TDeviceRunKind> run;
        const char* key;
        // The part of the setup the text must contain. The driver word in front and any options
        // after the port are mostly left out of it; a bare port number keeps "COM" so that it can
        // be understood.
        const char* place;
        bool workLeft = true;  // the loss found work left on the devices
    } cases[] = {
        {-1, "TCP 1:x", kOpenFailNone, {}, "Messages/ConnectBadSetup", "TCP 1:x"},
        {-2, "TCP 127.0.0.1:1", kOpenFailRefused, {}, "Messages/ConnectRefused", "127.0.0.1:1"},
        {-2, "TCP 10.0.0.9:9600,hall", kOpenFailNoAnswer, {}, "Messages/ConnectNoAnswer", "10.0.0.9:9600"},
        {-2, "COM /dev/ttyUSB0 SLOW", kOpenFailNone, {}, "Messages/ConnectPortUnavailable", "/dev/ttyUSB0"},
        {-3, "COM /dev/ttyUSB1", kOpenFailNone, {}, "Messages/ConnectNotIdentified", "/dev/ttyUSB1"},
        {-4, "TCP 10.0.0.9:9600", kOpenFailNone, {}, "Messages/ConnectPipeRefused", "10.0.0.9:9600"},
        {-5, "TCP 10.0.0.9:9600", kOpenFailNone, {}, "Messages/ConnectionLost", "10.0.0.9:9600"},
        // Nothing was left: the loss says nothing of work going on.
        {-5, "TCP 10.0.0.9:9600", kOpenFailNone, {}, "Messages/ConnectionLostNothingLeft", "10.0.0.9:9600", false},
        {-5, "COM /dev/ttyUSB0", kOpenFailNone, TDeviceRunKind::ReadAll, "Messages/ConnectionLostReadAll", "/dev/ttyUSB0"},
        {-5, "COM /dev/ttyUSB0", kOpenFailNone, TDeviceRunKind::WriteChanges, "Messages/ConnectionLostWriteChanges",
         "/dev/ttyUSB0"},
        {-5, "COM /dev/ttyUSB0", kOpenFailNone, TDeviceRunKind::WriteAll, "Messages/ConnectionLostWriteAll", "/dev/ttyUSB0"},
        {-5, "COM /dev/ttyUSB0", kOpenFailNone, TDeviceRunKind::TakeIn, "Messages/ConnectionLostTakeIn", "/dev/ttyUSB0"},
        {-5, "COM /dev/ttyUSB0", kOpenFailNone, TDeviceRunKind::Resume, "Messages/ConnectionLostResume", "/dev/ttyUSB0"},
        // A device's command has no count to give: the plain loss.
        {-5, "TCP 10.0.0.9:9600", kOpenFailNone, TDeviceRunKind::ReadDevice, "Messages/ConnectionLost", "10.0.0.9:9600"},
        {-2, "COM 3", kOpenFailNone, {}, "Messages/ConnectPortUnavailable", "port COM 3 "},
        {0, "COM /dev/ttyUSB0", kOpenFailNone, {}, "Messages/NoConnect", ""},
    };
    std::set<std::string> texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TTransceiverFailure failure;
        failure.errCode = c.errCode;
        failure.setupString = c.setup;
        failure.openFailure = c.openFailure;
        failure.workLeft = c.workLeft;
        failure.run = c.run;
        // The counts are filled in for each row, including those whose text has no use for them.
        failure.notRead = 6;
        failure.total = 13;
        const std::string text = TransceiverFailureText(failure);
        // Only proves that the key exists in the English file. The wording is checked by the
        // place, the count and the comparison of all texts at the end.
        const std::string raw = LngText(nullptr, c.key);
        ASSERT_FALSE(raw.empty());
        // A percent sign left over would mean a placeholder that was not filled in.
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
        // The row with error code 0 has an empty place, which is found in any text, so this check
        // says nothing about it.
        EXPECT_NE(text.find(c.place), std::string::npos) << text;
        if (!c.workLeft) {
            EXPECT_EQ(text.find("goes on"), std::string::npos) << text;
        }
        if (c.run && !IsDeviceCommand(*c.run)) {
            EXPECT_NE(text.find("6 of 13"), std::string::npos) << text;
        }
        texts.insert(text);
    }
    // The device's command reads as the plain loss.
    EXPECT_EQ(texts.size(), std::size(cases) - 1) << "no two failures read alike";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
