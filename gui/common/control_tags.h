#pragma once
#include <QMetaObject>
#include <QObject>

class QWidget;

// Controls that stand in a row or a group are found and told apart by an integer
// tag, kept in a dynamic property of the widget (0 when none is set).
inline constexpr const char* kTagProperty = "tag";

int ControlTag(const QObject* control);
void SetControlTag(QObject* control, int tag);

// True when the object is exactly of class T, not of a class derived from it.
template <class T>
bool IsExactly(const QObject* object) {
    return object != nullptr && object->metaObject() == &T::staticMetaObject;
}

// The containers the tag searches descend into: panels (plain widgets, frames and
// caption panels), group boxes, scroll areas and tool bars.
bool IsTagContainer(const QWidget* control);

// The control's tag; with `withParent` and a tag below 100, the hundreds of the
// nearest parent (at most 20 levels up) with a tag of 100 or more are added. 0 for none.
int GetControlGroupTag(const QWidget* control, bool withParent);

// The control itself when its tag matches, else the first child with the tag;
// with `depth` above 0 the search descends into containers, one level less each time.
QWidget* FindControlByTag(QWidget* control, int tag, int depth);

// Finds tag = group x 100 + local inside `panel`, depth first: a control with the
// local tag inside a container tagged with the group (any control with the local
// tag when the group is 0); for a local tag of 0 also the container with the group tag.
QWidget* FindControlByGroupTag(QWidget* panel, int tag);
