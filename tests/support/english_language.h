#pragma once
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "core/model/language_document.h"
#include "tests/support/source_paths.h"

// The program's English language file from the source tree, read as the program reads it; null
// with the reason in `error` when it does not read.
inline std::unique_ptr<LanguageDocument> EnglishLanguageFile(std::string& error) {
    return LanguageDocument::FromFile(SourceDir() + "/lang/EN.lng", &error);
}

// How many top-level sections of the name a language file has: the look-up reads only the first.
inline int TopSectionCount(const LanguageDocument& language, const char* name) {
    int sections = 0;
    for ([[maybe_unused]] const pugi::xml_node section : language.DocumentElement().children(name)) ++sections;
    return sections;
}
