/*
 * Keeps the list of received radio messages and converts it to and from log files. Each message
 * has a one-line text form, written by MessageToSaveString and read back by RestoreMessage, and
 * the savers and loaders are built on that pair. Loading first copies the lines out of the XML
 * document, then replaces the whole list. Filter positions are stored in the messages and stay as
 * they were until FilterRefresh is run.
 */
#include "core/radio/message_logger.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "core/model/brand_values.h"
#include "core/model/hex_texts.h"
#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/xml_document_text.h"
#include "core/model/xml_helpers.h"
#include "core/platform/safe_file.h"
#include "core/radio/sniffer_kernel.h"

namespace {

// Fixed texts of the stand-alone log file and the text log.
constexpr const char* kLogProgramName = "KORVALEN 868MHz - Testovaci aplikace ";
constexpr const char* kLogXmlDataVersion = "02";
constexpr const char* kTextLogHeader = "TOLK Sniffer log file";

// Reads a number field of a log line at `p`: one to sixteen digits of the base (so the value
// always fits) followed by a colon, which is passed. False when the field is not such a number.
template <unsigned base>
bool ReadNumberField(const char*& p, const char* end, uint64_t& value) {
    const char* const start = p;
    // Too many digits may wrap this value, which does no harm because the digit count is checked
    // before it is handed out. Sixteen hex digits just fill 64 bits.
    uint64_t v = 0;
    for (; p != end && *p != ':'; ++p) {
        const int digit = HexDigitValue(*p);
        if (digit < 0 || static_cast<unsigned>(digit) >= base) return false;
        v = v * base + static_cast<unsigned>(digit);
    }
    const auto digits = p - start;
    if (p == end || digits == 0 || digits > 16) return false;
    ++p;
    value = v;
    return true;
}

// The text from `p` up to the next colon or the end.
std::string_view FieldAt(const char* p, const char* end) {
    const void* colon = std::memchr(p, ':', static_cast<size_t>(end - p));
    return {p, colon ? static_cast<const char*>(colon) : end};
}

// Compares the last four characters without regard to case. The cast to unsigned char is needed
// because tolower is undefined for negative values.
bool IsRflName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".rfl";
}

void ReportCannotOpen() {
    Ctx().messagePort().ShowMessage(
        MessageRequestFromFlags("Soubor nelze otev\xC5\x99\xC3\xADt", MainWindowCaption(), MB_OK | MB_ICONERROR));
}

}  // namespace

// Takes ownership of the message. A null one is ignored and the count returned unchanged, which
// lets LoadFromLines pass on the result of an unreadable line directly. FilterIndex starts at 0,
// so a new message counts as filtered out until the next FilterRefresh.
int32_t TTOLKMessageLogger::AddMessage(std::unique_ptr<TTOLKMessage> AMsg) {
    if (!AMsg) return iMessageCount();
    AMsg->Dalsi = nullptr;
    AMsg->Predchozi = nullptr;
    TTOLKMessage* msg = list_.Append(std::move(AMsg));
    msg->Index = iMessageCount();
    msg->FilterIndex = 0;
    Changed = true;
    return iMessageCount();
}

int32_t TTOLKMessageLogger::ArrayClear() {
    // Clearing an empty list is not a change.
    if (list_.Count() > 0) Changed = true;
    list_.Clear();
    iFilterCount = 0;
    return 0;
}

// Without a callback everything passes; with one, only a positive answer does.
bool TTOLKMessageLogger::FilterPass(TTOLKMessage* AMsg) const {
    if (!OnFilterPass) return true;
    return OnFilterPass(AMsg) > 0;
}

int32_t TTOLKMessageLogger::FilterRefresh() {
    int32_t n = 0;
    // Passing messages are numbered from 1 and the others get 0: pass, fail, pass gives 1, 0, 2
    // and a count of 2.
    for (TTOLKMessage* msg = list_.First(); msg; msg = msg->Dalsi) msg->FilterIndex = FilterPass(msg) ? ++n : 0;
    iFilterCount = n;
    return n;
}

// Writes tick, reference, RSSI, LQI and frame, separated by colons. Tick 1500 with a reference,
// RSSI -60 and LQI 0x2A starts "1500:Ref_1:C4:2A:". A null message leaves S empty.
void TTOLKMessageLogger::MessageToSaveString(const TTOLKMessage* AMsg, std::string& S) {
    S.clear();
    if (!AMsg) return;
    // The longest head is 23 characters: ten tick digits, seven for the reference and six for the
    // two hex bytes with their colons.
    char head[32];
    char* end = std::to_chars(head, head + 10, AMsg->Time).ptr;
    const std::string_view ref = AMsg->TimeRef ? ":Ref_1:" : ":Ref_0:";
    end = std::copy(ref.begin(), ref.end(), end);
    end = BytesToHexChars(std::array{static_cast<uint8_t>(AMsg->RSSI)}, end);
    *end++ = ':';
    end = BytesToHexChars(std::array{AMsg->LQI}, end);
    *end++ = ':';
    S.assign(head, end);
    S += AMsg->RAWData;
}

std::unique_ptr<TTOLKMessage> TTOLKMessageLogger::RestoreMessage(std::string_view SaveString, bool DecodeRAWData) {
    // Without a program context there is no clock, and the message gets time 0.
    return RestoreMessage(SaveString, DecodeRAWData, HasCtx() ? Ctx().clock().Now() : 0);
}

std::unique_ptr<TTOLKMessage> TTOLKMessageLogger::RestoreMessage(std::string_view SaveString, bool DecodeRAWData,
                                                                 TDateTime now) {
    // The line read in one pass: tick, reference, RSSI, LQI, each ended by a colon, then the frame
    // (up to a further colon).
    const char* p = SaveString.data();
    const char* const end = p + SaveString.size();
    uint64_t tick = 0;
    // ReadNumberField accepts up to 64 bits, so a tick too large for the message's 32-bit field is
    // refused here instead of being cut off.
    if (!ReadNumberField<10>(p, end, tick) || tick > UINT32_MAX) return nullptr;
    const std::string_view ref = FieldAt(p, end);
    p = ref.data() + ref.size();
    // A line that ends with the reference field has no signal values and is refused. The reference
    // text itself is not checked: anything without "Ref_1" reads as no reference.
    if (p == end) return nullptr;
    ++p;
    // 7F is the transceiver's mark for "no signal strength": such a line carries no reception.
    uint64_t rssi = 0;
    if (!ReadNumberField<16>(p, end, rssi) || rssi > 0xFF || rssi == 0x7F) return nullptr;
    uint64_t lqi = 0;
    if (!ReadNumberField<16>(p, end, lqi) || lqi > 0xFF) return nullptr;

    std::unique_ptr<TTOLKMessage> msg = NewTolkMessage(static_cast<uint32_t>(tick), now);
    if (!msg) return nullptr;
    msg->Time = static_cast<uint32_t>(tick);
    msg->TimeRef = ref.find("Ref_1") != std::string_view::npos;
    // Reverses the cast made on saving: C4 is 196 as an unsigned byte and -60 as a signed one.
    msg->RSSI = static_cast<int8_t>(static_cast<uint8_t>(rssi));
    msg->LQI = static_cast<uint8_t>(lqi);
    msg->RAWData.assign(FieldAt(p, end));
    // Decoding needs the sniffer kernel; when there is none, the message is still returned with
    // its raw frame.
    if (DecodeRAWData && HasCtx() && Ctx().snifferKernel) Ctx().snifferKernel->DecodeRAWData(msg.get(), true);
    return msg;
}

int32_t TTOLKMessageLogger::LoadFromXML(const pugi::xml_document& xmlsoubor) {
    return LoadFromLines(CopyLogLines(xmlsoubor.document_element().child("Log")));
}

TLogLineTexts TTOLKMessageLogger::CopyLogLines(pugi::xml_node log) {
    // The children are walked plainly, their names compared here: a walk by name costs a
    // search per step.
    TLogLineTexts lines;
    // If the document has no Log element, the node is empty, the loop does not run and the result
    // holds no lines.
    for (pugi::xml_node node = log.first_child(); node; node = node.next_sibling()) {
        if (std::strcmp(node.name(), "LogLine") == 0) lines.Add(node.child_value());
    }
    lines.Trim();
    return lines;
}

// Replaces the current messages. Lines that cannot be restored are left out, so the returned count
// may be lower than lines.Count().
int32_t TTOLKMessageLogger::LoadFromLines(const TLogLineTexts& lines) {
    ArrayClear();
    // The messages restored together are made at one moment: one reading of the wall clock.
    const TDateTime now = HasCtx() ? Ctx().clock().Now() : 0;
    list_.Reserve(lines.Count());
    lines.ForEach([&](std::string_view line) { AddMessage(RestoreMessage(line, true, now)); });
    return iMessageCount();
}

int32_t TTOLKMessageLogger::LoadFromFile(const std::string& aLogFileName) {
    std::error_code ec;
    // The failures return before the list is touched, so the messages already loaded survive a
    // missing or unparsable file.
    if (aLogFileName.empty() || !std::filesystem::is_regular_file(aLogFileName, ec)) return -1;
    pugi::xml_document doc;
    if (!doc.load_file(aLogFileName.c_str())) return -1;
    const TLogLineTexts lines = CopyLogLines(doc.document_element().child("Log"));
    // Frees the document before the messages are built, so that both are not in memory together.
    // The lines are copies and do not depend on it.
    doc.reset();
    return LoadFromLines(lines);
}

// Gives write each message's line and returns how many there were. One string is reused for the
// whole walk, so write must not keep a reference to it.
template <typename Write>
int32_t TTOLKMessageLogger::ForEachSaveLine(Write write) const {
    int32_t n = 0;
    std::string line;
    for (const TTOLKMessage* msg = list_.First(); msg; msg = msg->Dalsi) {
        MessageToSaveString(msg, line);
        if (line.empty()) continue;
        write(line);
        ++n;
    }
    return n;
}

int32_t TTOLKMessageLogger::SaveToXML(pugi::xml_document* ixml, pugi::xml_node BaseElement) const {
    if (!ixml) return -1;
    pugi::xml_node log = XmlAddChildNode(BaseElement, "Log");
    if (!log) return -1;
    return ForEachSaveLine([&log](const std::string& line) { XmlAddChildNode(log, "LogLine", line); });
}

// Appends the line elements as text to lines instead of building a node for each. The tree gets
// only the Log element and, if there was at least one line, a single child named by mark.
int32_t TTOLKMessageLogger::SaveToXMLApart(pugi::xml_node BaseElement, const char* mark, std::string& lines, bool indent,
                                           unsigned depth) const {
    pugi::xml_node log = XmlAddChildNode(BaseElement, "Log");
    if (!log) return -1;
    // One line element, its text replaced for each line.
    pugi::xml_document scratch;
    pugi::xml_node element = XmlAddChildNode(scratch, "LogLine");
    pugi::xml_node text = element.append_child(pugi::node_pcdata);
    const int32_t n = ForEachSaveLine([&](const std::string& line) {
        text.set_value(line.data(), line.size());
        AppendXmlNodeText(lines, element, indent, depth);
    });
    if (n > 0) XmlAddChildNode(log, mark);
    return n;
}

// An empty name writes nothing and counts as success. Otherwise a program context is required,
// because the save time comes from its clock.
bool TTOLKMessageLogger::SaveToXMLFile(const std::string& aLogFileName) const {
    if (aLogFileName.empty()) return true;
    pugi::xml_document doc;
    AddXmlDeclaration(doc);
    pugi::xml_node root = doc.append_child("Data");
    pugi::xml_node info = XmlAddChildNode(root, "ProgramInfo");
    XmlAddChildNode(info, "ProgramName", kLogProgramName);
    XmlAddChildNode(info, "ProgramVersion", GetExeFileVersion());
    XmlAddChildNode(info, "XMLDataVersion", kLogXmlDataVersion);
    XmlAddChildNode(info, "SystemCodePage", std::to_string(SystemCodePageNumber()));
    XmlAddChildNode(info, "Saved", SystemDateTimeText(Ctx().clock().Now()));
    SaveToXML(&doc, root);
    return WriteFileAtomically(aLogFileName, XmlDocumentText(doc, true));
}

// The extension decides the format: .rfl gives the XML file, any other name a text file with the
// lines between "#LogData" and "#End". Failure is shown to the user and returned as -1; success
// returns the number of messages.
int32_t TTOLKMessageLogger::SaveToLogFile(const std::string& aLogFileName) const {
    if (IsRflName(aLogFileName)) {
        if (!SaveToXMLFile(aLogFileName)) {
            ReportCannotOpen();
            return -1;
        }
        return iMessageCount();
    }
    std::string text = kTextLogHeader;
    text += "\n#LogData\n";
    int32_t n = 0;
    std::string line;
    for (const TTOLKMessage* msg = list_.First(); msg; msg = msg->Dalsi) {
        MessageToSaveString(msg, line);
        text += line;
        text += '\n';
        ++n;
    }
    text += "#End\n";
    // The whole text is built before the file is written, and an empty name is reported in the
    // same way as a failed write.
    if (aLogFileName.empty() || !WriteFileAtomically(aLogFileName, text)) {
        ReportCannotOpen();
        return -1;
    }
    return n;
}
