#include "core/model/lng_index.h"

#include <algorithm>

namespace {

// Characters of an XPath name test as the XPath parser reads them: bytes of
// multi-byte UTF-8 characters count as letters. A ':' (qualified names, axes)
// is left to XPath.
bool IsNameStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }

bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsName(std::string_view s) {
    if (s.empty() || !IsNameStart(static_cast<unsigned char>(s.front()))) return false;
    for (char c : s) {
        if (!IsNameChar(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

bool LngIndex::IsPlainNamePath(std::string_view key) {
    size_t start = 0;
    while (true) {
        const size_t slash = key.find('/', start);
        const std::string_view segment = key.substr(start, slash == std::string_view::npos ? key.npos : slash - start);
        if (!IsName(segment)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

void LngIndex::Clear() {
    edges_.clear();
    first_.clear();
    built_ = false;
}

uint32_t LngIndex::Child(uint32_t from, std::string_view name) {
    const auto [it, inserted] = edges_.try_emplace(Edge{from, name}, static_cast<uint32_t>(first_.size()));
    if (inserted) first_.emplace_back();
    return it->second;
}

void LngIndex::AddElement(pugi::xml_node element) {
    uint32_t at = 0;
    size_t depth = 0;
    for (pugi::xml_node n = element; n.type() == pugi::node_element && depth < kMaxSegments; n = n.parent(), ++depth) {
        at = Child(at, n.name());
        if (!first_[at]) first_[at] = element;
    }
}

void LngIndex::Build(const pugi::xml_document& doc) {
    Clear();
    first_.emplace_back();
    size_t elements = 0;
    // A hostile file (a long chain of distinct names) would make the trie grow with
    // depth times size; past this budget the index is dropped and XPath answers.
    size_t budget = 1u << 16;
    // Pre-order walk without recursion: document order, any depth.
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            ++elements;
            budget += 12;
            AddElement(n);
            if (first_.size() > budget) {
                Clear();
                return;
            }
            if (pugi::xml_node child = n.first_child()) {
                n = child;
                continue;
            }
        }
        while (n && !n.next_sibling() && n != doc) n = n.parent();
        if (!n || n == doc) break;
        n = n.next_sibling();
    }
    built_ = true;
}

std::optional<pugi::xml_node> LngIndex::Find(std::string_view key) const {
    if (!built_ || !IsPlainNamePath(key)) return std::nullopt;
    if (static_cast<size_t>(std::count(key.begin(), key.end(), '/')) >= kMaxSegments) return std::nullopt;
    // Walk the trie from the last segment towards the first.
    uint32_t at = 0;
    size_t end = key.size();
    while (true) {
        const size_t slash = key.rfind('/', end - 1);
        const size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
        const auto it = edges_.find(Edge{at, key.substr(begin, end - begin)});
        if (it == edges_.end()) return pugi::xml_node();
        at = it->second;
        if (slash == std::string_view::npos) break;
        end = slash;
    }
    return first_[at];
}
