/*
 * Parses language XML from a file or from memory and builds the key index only once parsing has
 * succeeded, so a failed load yields no half-filled document.
 */
#include "core/model/language_document.h"

namespace {

std::string Describe(const pugi::xml_parse_result& result) {
    return std::string(result.description()) + " (offset " + std::to_string(result.offset) + ")";
}

}  // namespace

std::unique_ptr<LanguageDocument> LanguageDocument::FromFile(const std::string& fileName, std::string* error) {
    // Parsed directly inside its final heap object, because the index points into the document and
    // must not see it move.
    auto document = std::make_unique<LanguageDocument>();
    const pugi::xml_parse_result result = document->doc_.load_file(fileName.c_str());
    if (!result) {
        if (error) *error = Describe(result);
        return nullptr;
    }
    document->fileName_ = fileName;
    document->index_.Build(document->doc_);
    return document;
}

std::unique_ptr<LanguageDocument> LanguageDocument::FromText(std::string_view xml, std::string* error) {
    auto document = std::make_unique<LanguageDocument>();
    // load_buffer works on its own copy, so xml need only live during this call. FileName() stays
    // empty here.
    const pugi::xml_parse_result result = document->doc_.load_buffer(xml.data(), xml.size());
    if (!result) {
        if (error) *error = Describe(result);
        return nullptr;
    }
    document->index_.Build(document->doc_);
    return document;
}
