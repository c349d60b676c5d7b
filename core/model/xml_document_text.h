#pragma once
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "core/platform/date_time.h"

// Pieces shared by the XML files the program writes (project files, stand-alone message logs).

// Adds the declaration <?xml version="1.0" encoding="UTF-8" standalone="yes"?> in front.
void AddXmlDeclaration(pugi::xml_document& doc);
// The document as text: indented one element per line, or as produced.
std::string XmlDocumentText(const pugi::xml_document& doc, bool indent);
// Appends the node as XmlDocumentText writes it at `depth` (indented: a line of its own, each
// line ended), so that the nodes of a document can be written one after another.
void AppendXmlNodeText(std::string& text, pugi::xml_node node, bool indent, unsigned depth);
// Number of the code page that stands in for the system's ANSI code page (1250 for
// "windows-1250"); 0 when the name carries no number.
int32_t SystemCodePageNumber();
// A date and time as the files show it for people: "yyyy-mm-dd hh:nn:ss".
std::string SystemDateTimeText(TDateTime value);
