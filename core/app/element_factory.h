#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/model/element_class_type.h"

class TTOLKElement;
class LanguageDocument;
namespace pugi {
class xml_node;
}

// Makes an element of one family class with the common element constructor.
using TElementClassCreator = std::unique_ptr<TTOLKElement> (*)(const LanguageDocument* AlngSoubor);

// The class the factory creates for a class type; the base class for values outside the table.
TElementClassCreator ElementClassOf(int32_t nElementClassType);

// Fills a device from its element node of a project file with the file's data format.
using TElementXmlReader = std::function<void(TTOLKElement& element, const pugi::xml_node& node, int32_t format)>;
