#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

// Answers a plain name path "a/b/c" with the element that the XPath "//a/b/c"
// selects first in document order, without evaluating XPath. Built once per
// loaded document: the trees ask for thousands of texts per refresh.
//
// The index is a trie over element-name paths read from the element upwards:
// its root's child "c" stands for every element named c, that node's child "b"
// for every c whose parent is an element b, and so on. Each trie node keeps the
// first element (in document order) that reaches it. The names are views into
// the document, which must outlive the index and stay unchanged.
class LngIndex {
public:
    // Longest key (in segments) the index answers; longer keys go to XPath.
    static constexpr size_t kMaxSegments = 16;

    void Build(const pugi::xml_document& doc);
    void Clear();

    // The first element selected by "//" + key, a null node when none is; nullopt
    // when the index cannot answer the key (not a plain name path, too long, or no
    // index), and the caller must ask XPath.
    std::optional<pugi::xml_node> Find(std::string_view key) const;

    // True when the key is a plain path of XPath element names ("a/b/c").
    static bool IsPlainNamePath(std::string_view key);

private:
    struct Edge {
        uint32_t from;
        std::string_view name;
        bool operator==(const Edge&) const = default;
    };
    struct EdgeHash {
        size_t operator()(const Edge& e) const noexcept {
            return std::hash<std::string_view>{}(e.name) ^ (static_cast<size_t>(e.from) * 0x9E3779B97F4A7C15ull);
        }
    };

    uint32_t Child(uint32_t from, std::string_view name);
    void AddElement(pugi::xml_node element);

    std::unordered_map<Edge, uint32_t, EdgeHash> edges_;
    std::vector<pugi::xml_node> first_;  // per trie node; entry 0 is the (empty) root
    bool built_ = false;
};
