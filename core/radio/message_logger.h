#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/model/radio_message.h"
#include "core/radio/log_line_texts.h"

// Filter hook of the log: a result above 0 lets the message pass.
using TTOLKMessageEvent = std::function<int32_t(TTOLKMessage* AMsg)>;

// The radio messages the program heard or sent, in arrival order. The project owns one and
// stores it in its file; it also has a text log form and a stand-alone XML file form.
// A log line (save string) reads "<tick>:Ref_<0|1>:<RSSI hex>:<LQI hex>:<frame hex>".
class TTOLKMessageLogger {
public:
    TTOLKMessageLogger() = default;
    TTOLKMessageLogger(const TTOLKMessageLogger&) = delete;
    TTOLKMessageLogger& operator=(const TTOLKMessageLogger&) = delete;

    TTOLKMessage* iFirstMessage() const { return list_.First(); }
    TTOLKMessage* iLastMessage() const { return list_.Last(); }
    int32_t iMessageCount() const { return static_cast<int32_t>(list_.Count()); }
    int32_t iFilterCount = 0;
    TTOLKMessageEvent OnFilterPass;
    // The log differs from what was saved.
    bool Changed = true;

    // Appends the message (the log takes it over), numbers it and returns the new count;
    // a null message changes nothing.
    int32_t AddMessage(std::unique_ptr<TTOLKMessage> AMsg);
    // Frees every message; 0.
    int32_t ArrayClear();
    bool FilterPass(TTOLKMessage* AMsg) const;
    // Numbers the messages that pass the filter 1, 2, ... (0 for the others); their count.
    int32_t FilterRefresh();

    static void MessageToSaveString(const TTOLKMessage* AMsg, std::string& S);
    // A message from a log line; null for a line that does not read. With DecodeRAWData the
    // frame is decoded by the program's message layer when there is one.
    static std::unique_ptr<TTOLKMessage> RestoreMessage(std::string_view SaveString, bool DecodeRAWData);

    // Replaces the log by the "LogLine"s of the document element's "Log" child; the count.
    int32_t LoadFromXML(const pugi::xml_document& xmlsoubor);
    // The texts of the "LogLine"s of a "Log" node (none: no lines).
    static TLogLineTexts CopyLogLines(pugi::xml_node log);
    // Replaces the log by the messages of the lines (those that do not read are left out); the count.
    int32_t LoadFromLines(const TLogLineTexts& lines);
    // -1 when the file does not exist (or does not parse), else LoadFromXML of it (the
    // document freed before the messages are made).
    int32_t LoadFromFile(const std::string& aLogFileName);
    // Adds "Log" with one "LogLine" per message under BaseElement; the lines written,
    // -1 without a document.
    int32_t SaveToXML(pugi::xml_document* ixml, pugi::xml_node BaseElement) const;
    // The same for a large document: "Log" under BaseElement with the element `mark` in the place
    // of the lines (none without lines), whose text, as AppendXmlNodeText writes them at `depth`,
    // is appended to `lines`; the lines are never held as nodes. The number of lines, -1 when
    // "Log" cannot be added.
    int32_t SaveToXMLApart(pugi::xml_node BaseElement, const char* mark, std::string& lines, bool indent,
                           unsigned depth) const;
    // Writes the stand-alone XML file (nothing for an empty name); false when it cannot be written.
    bool SaveToXMLFile(const std::string& aLogFileName) const;
    // ".rfl" (any case): the stand-alone XML file; else the text log. -1 (reported) when the
    // file cannot be written, else the number of lines.
    int32_t SaveToLogFile(const std::string& aLogFileName) const;

private:
    // Calls write with each line of the log (MessageToSaveString, empty ones left out); their number.
    template <typename Write>
    int32_t ForEachSaveLine(Write write) const;
    // RestoreMessage with the wall time the message is made at.
    static std::unique_ptr<TTOLKMessage> RestoreMessage(std::string_view SaveString, bool DecodeRAWData, TDateTime now);

    TTOLKMessageList list_;
};
