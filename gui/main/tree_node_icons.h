#pragma once
#include <QHash>
#include <QIcon>
#include <QSize>

struct TTreeNodeLook;

// The pictures of device-tree nodes: the state image (left) and the node image, with the
// overlay drawn over the node image. Indexes: 16 place, 17 place not set, 19 and 21 device
// types and devices, 3 and 32-36 devices and objects found by the search, 40-42 objects;
// states 0-6, 9-11, 14 and 15 of the device and object states. Composed icons are kept.
class TTreeNodeIcons {
public:
    QIcon Icon(const TTreeNodeLook& look) const;
    // Every icon has this size, so that node texts line up whether a state is shown or not.
    static QSize IconSize();

private:
    mutable QHash<quint64, QIcon> cache_;
};
