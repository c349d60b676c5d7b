#include "core/model/xml_node.h"

#include <new>
#include <string>
#include <vector>

#include "core/model/lng_index.h"

pugi::xml_node XmlSelectNode(pugi::xml_node node, std::string_view xpath, bool* failed) {
    if (!node) return {};
    // With exceptions pugixml throws on a bad expression; built without them it
    // reports the error in the query. Both end here as "failed".
    try {
        const pugi::xpath_query query(std::string(xpath).c_str());
        if (!query || query.return_type() != pugi::xpath_type_node_set) {
            if (failed) *failed = true;
            return {};
        }
        return query.evaluate_node(node).node();
    } catch (const pugi::xpath_exception&) {
    } catch (const std::bad_alloc&) {
    }
    if (failed) *failed = true;
    return {};
}

pugi::xml_node XmlSelectSubNode(pugi::xml_node node, std::string_view name, std::string_view parent) {
    if (!node) return {};
    std::string xpath = "//" + std::string(parent);
    if (name != parent) xpath += "/" + std::string(name);
    return XmlSelectNode(node, xpath);
}

pugi::xml_node XmlSelectOrCreatePath(pugi::xml_node node, std::string_view path, std::string_view parent) {
    if (!node) return {};
    const std::string base = "//" + std::string(parent) + "/";
    if (pugi::xml_node found = XmlSelectNode(node, base + std::string(path))) return found;

    // Cut segments from the end until a shorter path exists; the cut ones are the missing tail.
    std::vector<std::string_view> tail;
    std::string_view head = path;
    pugi::xml_node anchor;
    while (!anchor) {
        const size_t slash = head.rfind('/');
        tail.insert(tail.begin(), slash == std::string_view::npos ? head : head.substr(slash + 1));
        if (slash == std::string_view::npos) break;
        head = head.substr(0, slash);
        anchor = XmlSelectNode(node, base + std::string(head));
    }
    if (!anchor) anchor = node;
    for (std::string_view segment : tail) {
        if (!LngIndex::IsPlainNamePath(segment)) return {};
    }
    for (std::string_view segment : tail) anchor = anchor.append_child(std::string(segment).c_str());
    return anchor;
}
