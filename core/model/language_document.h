#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/model/lng_index.h"

// One parsed language file with its key index. The program's language document
// lives on the program context; callers may look texts up in any other one.
// The document is not changed after loading (the index points into it).
class LanguageDocument {
public:
    LanguageDocument() = default;
    LanguageDocument(const LanguageDocument&) = delete;
    LanguageDocument& operator=(const LanguageDocument&) = delete;

    // Parses a file; nullptr when it cannot be read or parsed (error says why).
    static std::unique_ptr<LanguageDocument> FromFile(const std::string& fileName, std::string* error = nullptr);
    // Parses XML text; nullptr when it cannot be parsed.
    static std::unique_ptr<LanguageDocument> FromText(std::string_view xml, std::string* error = nullptr);

    const pugi::xml_document& Document() const { return doc_; }
    pugi::xml_node DocumentElement() const { return doc_.document_element(); }
    const std::string& FileName() const { return fileName_; }

    // The index's answer for "//" + key (see LngIndex::Find).
    std::optional<pugi::xml_node> FindIndexed(std::string_view key) const { return index_.Find(key); }

private:
    pugi::xml_document doc_;
    LngIndex index_;
    std::string fileName_;
};
