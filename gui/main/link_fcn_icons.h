#pragma once
#include <QPixmap>

#include <vector>

// The pictures of the link grids' function column, drawn by the program. A record's packed
// image value names up to four of them, one per byte, drawn on top of each other: the
// function (6 link, 7 destination, 8 retransmission, 9 priority or other special function;
// 14..17 the same for a disabled record), the disabled mark (4), the state (1 read, 2 changed
// and not written yet) and the lock (3). Each mark keeps to its own part of the square so the
// function stays readable under it.
inline constexpr int kLinkFcnIconSize = 16;
inline constexpr int kLinkFcnIconCount = 18;

// The picture of one image index; a null picture for an index without one (0, 5, 10..13).
QPixmap LinkFcnIcon(int index);
// The whole list, index by index, as the link grids take it.
std::vector<QPixmap> LinkFcnIcons();
