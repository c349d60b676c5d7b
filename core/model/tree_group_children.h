#pragma once
#include <functional>

class TTOLKObject;

// The objects under a group node of a device tree (at every deeper level), for the rules that
// look at what a whole group holds. The trees' group nodes implement it beside TEIOClass.
class ITreeGroupChildren {
public:
    virtual ~ITreeGroupChildren() = default;
    // The first object under the node, in tree order, for which match holds; null when none.
    virtual TTOLKObject* FindObjectUnder(const std::function<bool(TTOLKObject&)>& match) const = 0;
};
