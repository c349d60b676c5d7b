#pragma once
#include <QCursor>

#include <map>

// The program's own cursors by number, registered once at start and freed at the end: the
// drag-copy cursor is number -23.
class TProgramCursors {
public:
    static constexpr int crDragCopy = -23;

    TProgramCursors();
    TProgramCursors(const TProgramCursors&) = delete;
    TProgramCursors& operator=(const TProgramCursors&) = delete;

    // The cursor of that number, null when none is registered.
    const QCursor* Cursor(int number) const;

private:
    std::map<int, QCursor> cursors_;
};

// The drag-copy cursor's picture: an arrow with a small plus box (transparent around).
QPixmap DragCopyCursorPicture();
