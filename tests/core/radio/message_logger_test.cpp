/*
 * Follows messages through the logger: into a list, out as text lines or XML, and back again. The
 * linked list gives the numbering and filtering tests their order, while the file tests compare
 * two logs by their saved lines. Tests that need decoding place a local message layer in the
 * shared context and take it out again before it is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/platform/safe_file.h"
#include "core/radio/message_logger.h"
#include "core/radio/sniffer_kernel.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Builds a message with only the fields a log line stores, plus the tick it is created with.
std::unique_ptr<TTOLKMessage> Msg(uint32_t tick, int8_t rssi, uint8_t lqi, const std::string& raw, bool ref = false) {
    auto m = NewTolkMessage(tick);
    m->Time = tick;
    m->RSSI = rssi;
    m->LQI = lqi;
    m->RAWData = raw;
    m->TimeRef = ref;
    return m;
}

std::vector<std::string> Lines(const TTOLKMessageLogger& log) {
    std::vector<std::string> lines;
    std::string s;
    // Walks the list through Dalsi until null. Two logs compare equal when their saved lines do,
    // so fields that are not saved play no part.
    for (const TTOLKMessage* m = log.iFirstMessage(); m; m = m->Dalsi) {
        TTOLKMessageLogger::MessageToSaveString(m, s);
        lines.push_back(s);
    }
    return lines;
}

TEST(MessageLogger, SaveStringAndItsRestoring) {
    std::string s;
    TTOLKMessageLogger::MessageToSaveString(Msg(123456, -59, 48, "0B0A123456").get(), s);
    // The signal strength is written as one two's complement byte: -59 becomes 256 - 59 = 197,
    // which is C5. The quality 48 becomes 30.
    EXPECT_EQ(s, "123456:Ref_0:C5:30:0B0A123456");
    TTOLKMessageLogger::MessageToSaveString(Msg(7, 5, 0xFF, "", true).get(), s);
    EXPECT_EQ(s, "7:Ref_1:05:FF:");
    // The text still holds the previous line here, so this shows that a null message empties it.
    TTOLKMessageLogger::MessageToSaveString(nullptr, s);
    EXPECT_EQ(s, "");

    // A sixth field is ignored, and false leaves the frame undecoded.
    auto m = TTOLKMessageLogger::RestoreMessage("123456:Ref_1:C5:30:0B0A123456:extra", false);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Time, 123456u);
    EXPECT_TRUE(m->TimeRef);
    EXPECT_EQ(m->RSSI, -59);
    EXPECT_EQ(m->LQI, 48);
    EXPECT_EQ(m->RAWData, "0B0A123456");
}

TEST(MessageLogger, LinesThatDoNotReadAreNotRestored) {
    // Each line departs from a readable one in a single respect, apart from the empty one.
    // 4294967296 is 2 to the power of 32, one more than a 32-bit tick can hold.
    for (const char* line : {
             "1:Ref_0:7F:30:0B0A",     // 7F marks a frame without signal strength
             "1:Ref_0:G1:30:0B0A",     // RSSI not hexadecimal
             "1:Ref_0::30:0B0A",       // RSSI empty
             "1:Ref_0:C5:X0:0B0A",     // LQI not hexadecimal
             "1:Ref_0:C5:30",          // only four fields
             "-5:Ref_0:C5:30:0B0A",    // negative tick
             "abc:Ref_0:C5:30:0B0A",   // tick not a number
             "4294967296:Ref_0:C5:30:0B0A",  // tick beyond 32 bits
             "1:Ref_0:1C5:30:0B0A",    // RSSI beyond a byte
             "",
         })
        EXPECT_FALSE(TTOLKMessageLogger::RestoreMessage(line, false)) << line;
}

TEST(MessageLogger, AppendingNumbersAndClearingMarksChanges) {
    TTOLKMessageLogger log;
    EXPECT_TRUE(log.Changed);
    // Reset by hand, so that the next check can tell whether clearing an empty log sets it.
    log.Changed = false;
    EXPECT_EQ(log.ArrayClear(), 0);
    EXPECT_FALSE(log.Changed) << "clearing an empty log changes nothing";
    EXPECT_EQ(log.AddMessage(Msg(1, 0, 0, "AA")), 1);
    // A null message is not added, and the unchanged count is returned.
    EXPECT_EQ(log.AddMessage(nullptr), 1);
    EXPECT_EQ(log.AddMessage(Msg(2, 0, 0, "BB")), 2);
    EXPECT_TRUE(log.Changed);
    EXPECT_EQ(log.iFirstMessage()->Index, 1);
    EXPECT_EQ(log.iLastMessage()->Index, 2);
    EXPECT_EQ(log.iLastMessage()->Predchozi, log.iFirstMessage());
    log.Changed = false;
    log.ArrayClear();
    EXPECT_TRUE(log.Changed);
    EXPECT_EQ(log.iMessageCount(), 0);
    EXPECT_EQ(log.iFirstMessage(), nullptr);
}

TEST(MessageLogger, FilterNumbersThePassingMessages) {
    TTOLKMessageLogger log;
    for (uint32_t t = 1; t <= 5; ++t) log.AddMessage(Msg(t, 0, 0, "AA"));
    EXPECT_EQ(log.FilterRefresh(), 5) << "no filter: every message";
    EXPECT_EQ(log.iLastMessage()->FilterIndex, 5);
    // Lets the odd times 1, 3 and 5 pass. They are numbered 1, 2 and 3 without gaps, and the
    // messages held back get 0.
    log.OnFilterPass = [](TTOLKMessage* m) { return m->Time % 2 == 1 ? 1 : 0; };
    EXPECT_EQ(log.FilterRefresh(), 3);
    EXPECT_EQ(log.iFilterCount, 3);
    std::vector<int32_t> indexes;
    for (const TTOLKMessage* m = log.iFirstMessage(); m; m = m->Dalsi) indexes.push_back(m->FilterIndex);
    EXPECT_EQ(indexes, (std::vector<int32_t>{1, 0, 2, 0, 3}));
}

TEST(MessageLogger, XmlInsideADocumentRoundTripsAndSkipsBadLines) {
    TTOLKMessageLogger log;
    log.AddMessage(Msg(10, -59, 48, "0B0A1234"));
    log.AddMessage(Msg(20, 12, 3, "0C0B", true));
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Data");
    // Without a document nothing is written; otherwise the count of two in the next check would be
    // joined by a second log.
    EXPECT_EQ(log.SaveToXML(nullptr, root), -1);
    EXPECT_EQ(log.SaveToXML(&doc, root), 2);
    // A damaged line between the good ones is dropped.
    pugi::xml_node bad = root.child("Log").insert_child_after("LogLine", root.child("Log").first_child());
    bad.text() = "30:Ref_0:7F:00:0D";

    TTOLKMessageLogger back;
    EXPECT_EQ(back.LoadFromXML(doc), 2);
    EXPECT_EQ(Lines(back), Lines(log));
    // The numbering counts restored messages, not lines read: the last of three lines gets index
    // 2.
    EXPECT_EQ(back.iLastMessage()->Index, 2);
}

TEST(MessageLogger, RestoredFramesAreDecodedByTheMessageLayerWhenThereIsOne) {
    auto without = TTOLKMessageLogger::RestoreMessage("1:Ref_0:C5:30:010203", true);
    ASSERT_TRUE(without);
    EXPECT_EQ(without->DecodeState, -1) << "no message layer: left undecoded";

    // The cast selects the constructor that takes a communication kernel pointer. Decoding needs
    // no port, so null is enough here.
    TRF868SnifferKernel layer(static_cast<TRF868ComKernel*>(nullptr));
    Ctx().snifferKernel = &layer;
    auto decoded = TTOLKMessageLogger::RestoreMessage("1:Ref_0:C5:30:010203", true);
    // The context holds a plain pointer to a local object. It is reset before the ASSERT, which
    // would otherwise leave the test early with the pointer still set.
    Ctx().snifferKernel = nullptr;
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->DecodeState, -2) << "the decoder judged the length byte";
}

TEST(MessageLogger, ALineTheDecoderRefusesIsRestoredWithItsErrorForAListener) {
    TRF868SnifferKernel layer(static_cast<TRF868ComKernel*>(nullptr));
    Ctx().snifferKernel = &layer;
    // A status whose control byte announces a cipher the short message cannot hold.
    const std::string line = "100:Ref_0:C5:30:0B0A3A0001111111111111";
    // Restored before the handler is assigned, so this refusal goes unheard and only the second
    // one adds to bugs.
    auto quiet = TTOLKMessageLogger::RestoreMessage(line, true);
    std::vector<std::pair<int32_t, std::string>> bugs;
    layer.OnBug = [&bugs](TRF868SnifferKernel&, int32_t, TTOLKMessage* m, const std::string& text) {
        // Records the state during the event, which shows that the error is set before the handler
        // is called.
        bugs.emplace_back(m->DecodeState, text);
    };
    auto heard = TTOLKMessageLogger::RestoreMessage(line, true);
    Ctx().snifferKernel = nullptr;
    for (const auto* m : {quiet.get(), heard.get()}) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->DecodeState, -8);
        EXPECT_EQ(m->RAWData, "0B0A3A0001111111111111");
    }
    ASSERT_EQ(bugs.size(), 1u);
    EXPECT_EQ(bugs[0], std::make_pair(-8, std::string("DecodeRaw: Neplatna delka sifrovaneho paketu (9 B)")));
}

TEST(MessageLogger, LogFilesByNameAndTheirFailure) {
    TempFolder tmp;
    TTOLKMessageLogger log;
    log.AddMessage(Msg(123456, -59, 48, "0B0A"));
    log.AddMessage(Msg(5, 1, 2, "0C"));

    // The file name decides the form: .txt gives plain lines between #LogData and #End, and .RFL
    // gives XML, in capitals too.
    EXPECT_EQ(log.SaveToLogFile(tmp / "a.txt"), 2);
    EXPECT_EQ(*ReadWholeFile(tmp / "a.txt"),
              "TOLK Sniffer log file\n#LogData\n123456:Ref_0:C5:30:0B0A\n5:Ref_0:01:02:0C\n#End\n");

    EXPECT_EQ(log.SaveToLogFile(tmp / "b.RFL"), 2);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((tmp / "b.RFL").c_str()));
    const pugi::xml_node info = doc.child("Data").child("ProgramInfo");
    EXPECT_STREQ(info.child_value("ProgramName"), "KORVALEN 868MHz - Testovaci aplikace ");
    EXPECT_STREQ(info.child_value("XMLDataVersion"), "02");
    EXPECT_STREQ(info.child_value("SystemCodePage"), "1250");
    TTOLKMessageLogger back;
    EXPECT_EQ(back.LoadFromFile(tmp / "b.RFL"), 2);
    EXPECT_EQ(Lines(back), Lines(log));
    EXPECT_EQ(back.LoadFromFile(tmp / "missing.rfl"), -1);

    // A file whose folder does not exist cannot be created: reported, -1.
    for (const std::string& name : {tmp / "no/such/c.txt", tmp / "no/such/c.rfl"}) {
        // Emptied for each name, so that exactly one message has to come from this attempt.
        TestCtx().messages->shown.clear();
        EXPECT_EQ(log.SaveToLogFile(name), -1) << name;
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].text, "Soubor nelze otev\xC5\x99\xC3\xADt");
        EXPECT_EQ(TestCtx().messages->shown[0].icon, MessageIcon::Error);
        EXPECT_FALSE(std::filesystem::exists(name));
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
