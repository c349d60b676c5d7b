/*
 * Produces the text pieces of XML output: the declaration, whole documents or single nodes as
 * UTF-8, the code page number and readable times. Document and node output share one writer and
 * one indent, so their layouts match.
 */
#include "core/model/xml_document_text.h"

#include <cctype>
#include <cstdio>

#include "core/model/program_context.h"

void AddXmlDeclaration(pugi::xml_document& doc) {
    // Prepending puts the declaration before existing content, so it may be added after the
    // document is built.
    pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
}

namespace {

// Collects the document text in one string (a string stream would copy it on every growth).
class StringWriter final : public pugi::xml_writer {
public:
    // Keeps a reference, so the string must outlive the writer. Output is appended after what the
    // string already holds.
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

constexpr const char* kIndent = "  ";

unsigned Flags(bool indent) { return indent ? pugi::format_indent : pugi::format_raw; }

}  // namespace

std::string XmlDocumentText(const pugi::xml_document& doc, bool indent) {
    std::string text;
    StringWriter writer(text);
    doc.save(writer, kIndent, Flags(indent), pugi::encoding_utf8);
    return text;
}

void AppendXmlNodeText(std::string& text, pugi::xml_node node, bool indent, unsigned depth) {
    StringWriter writer(text);
    node.print(writer, kIndent, Flags(indent), pugi::encoding_utf8, depth);
}

int32_t SystemCodePageNumber() {
    int32_t number = 0;
    bool digits = false;
    for (const char c : Ctx().ansiCodePage) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            // Stops growing at six digits, so a long digit run cannot overflow the number.
            if (number < 100000) number = number * 10 + (c - '0');
        } else if (digits) {
            // The first run of digits counts: "iso-8859-1" gives 8859.
            break;
        }
    }
    return number;
}

std::string SystemDateTimeText(TDateTime value) {
    const CalendarTime c = DateTimeToCalendar(value);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return text;
}
