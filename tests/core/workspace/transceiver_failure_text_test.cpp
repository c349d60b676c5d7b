#include "core/workspace/transceiver_failure_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "core/radio/com_drv_data.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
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
        bool readAll;
        const char* key;
        const char* place;
    } cases[] = {
        {-1, "TCP 1:x", kOpenFailNone, false, "Messages/ConnectBadSetup", "TCP 1:x"},
        {-2, "TCP 127.0.0.1:1", kOpenFailRefused, false, "Messages/ConnectRefused", "127.0.0.1:1"},
        {-2, "TCP 10.0.0.9:9600,hall", kOpenFailNoAnswer, false, "Messages/ConnectNoAnswer", "10.0.0.9:9600"},
        {-2, "COM /dev/ttyUSB0 SLOW", kOpenFailNone, false, "Messages/ConnectPortUnavailable", "/dev/ttyUSB0"},
        {-3, "COM /dev/ttyUSB1", kOpenFailNone, false, "Messages/ConnectNotIdentified", "/dev/ttyUSB1"},
        {-4, "TCP 10.0.0.9:9600", kOpenFailNone, false, "Messages/ConnectPipeRefused", "10.0.0.9:9600"},
        {-5, "TCP 10.0.0.9:9600", kOpenFailNone, false, "Messages/ConnectionLost", "10.0.0.9:9600"},
        {-5, "COM /dev/ttyUSB0", kOpenFailNone, true, "Messages/ConnectionLostReadAll", "/dev/ttyUSB0"},
        {-2, "COM 3", kOpenFailNone, false, "Messages/ConnectPortUnavailable", "port COM 3 "},
        {0, "COM /dev/ttyUSB0", kOpenFailNone, false, "Messages/NoConnect", ""},
    };
    std::set<std::string> texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TTransceiverFailure failure;
        failure.errCode = c.errCode;
        failure.setupString = c.setup;
        failure.openFailure = c.openFailure;
        failure.readAllRunning = c.readAll;
        failure.notRead = 6;
        failure.total = 13;
        const std::string text = TransceiverFailureText(failure);
        const std::string raw = LngText(nullptr, c.key);
        ASSERT_FALSE(raw.empty());
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
        EXPECT_NE(text.find(c.place), std::string::npos) << text;
        if (c.readAll) {
            EXPECT_NE(text.find("6 of 13"), std::string::npos) << text;
        }
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(cases)) << "no two failures read alike";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
