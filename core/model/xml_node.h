#pragma once
#include <string_view>

#include <pugixml.hpp>

// Selection helpers on a parsed XML document, shared by the language lookup and
// the preset files. A null node stands for "none"; they never throw.

// The first node (in document order) that the XPath expression selects with
// `node` as context; a null node when `node` is null, nothing matches, or the
// match is not a node (an attribute). When the expression is invalid or does
// not select nodes, a null node is returned and *failed (when given) is set.
pugi::xml_node XmlSelectNode(pugi::xml_node node, std::string_view xpath, bool* failed = nullptr);

// XmlSelectNode with "//" + parent + "/" + name, or "//" + parent when name equals parent.
pugi::xml_node XmlSelectSubNode(pugi::xml_node node, std::string_view name, std::string_view parent);

// The node "//" + parent + "/" + path; when it is missing, the missing tail of the
// slash-separated path is created as nested elements below the deepest part that
// exists (below `node` itself when none does), and the last one is returned.
// A null node when `node` is null or a segment to create is not an element name.
pugi::xml_node XmlSelectOrCreatePath(pugi::xml_node node, std::string_view path, std::string_view parent);
