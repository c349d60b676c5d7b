/*
 * Tags widgets through a dynamic property and finds them again by walking the widget tree. The
 * searches share ChildControls for stepping into a container and IsTagContainer for deciding
 * whether to go deeper. A tag can be split into hundreds for the group and a remainder for the
 * control: GetControlGroupTag composes such a number from a control's parents, and
 * FindControlByGroupTag takes it apart again.
 */
#include "gui/common/control_tags.h"

#include <QFrame>
#include <QGroupBox>
#include <QScrollArea>
#include <QToolBar>
#include <QVariant>
#include <QWidget>
#include <vector>

#include "gui/common/caption_panel.h"

namespace {

constexpr int kMaxParentLevels = 20;
constexpr int kMaxGroupDepth = 7;
// This budget covers the whole search rather than one level, which bounds the time spent on a
// large tree.
constexpr int kMaxGroupSteps = 1000;

// The child controls of a container, in their order; a scroll area's are those of its content.
QList<QWidget*> ChildControls(QWidget* control) {
    // The content widget itself is stepped over, so a search coming through the scroll area
    // neither matches its tag nor adds it to the path.
    if (auto* scroll = qobject_cast<QScrollArea*>(control)) {
        control = scroll->widget();
        if (control == nullptr) return {};
    }
    return control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// State of one group search, used for a single Walk from the top. pathTags holds the tags of the
// containers now open, outermost first, and steps counts the children looked at on all levels.
struct GroupSearch {
    int group = 0;
    int local = 0;
    int steps = 0;
    std::vector<int> pathTags;

    bool OnGroupPath() const {
        for (const int t : pathTags)
            if (t == group) return true;
        return false;
    }

    QWidget* Walk(QWidget* container, int level) {
        pathTags.push_back(ControlTag(container));
        QWidget* found = nullptr;
        for (QWidget* child : ChildControls(container)) {
            if (++steps > kMaxGroupSteps) break;
            const int tag = ControlTag(child);
            // For tag 305 the group is 300 and the local tag 5, so a child tagged 5 matches only
            // while a container tagged 300 is open, at whatever distance above it.
            if (tag == local && (group == 0 || OnGroupPath())) found = child;
            else if (local == 0 && tag == group) found = child;
            else if (level < kMaxGroupDepth && IsTagContainer(child)) found = Walk(child, level + 1);
            // Testing steps again after the recursion makes the outer levels stop too once an
            // inner one has used up the budget.
            if (found != nullptr || steps > kMaxGroupSteps) break;
        }
        // Each push is undone here, on the way out of every loop exit, so a closed container
        // cannot count as the group of its later siblings.
        pathTags.pop_back();
        return found;
    }
};

}  // namespace

int ControlTag(const QObject* control) {
    return control != nullptr ? control->property(kTagProperty).toInt() : 0;
}

void SetControlTag(QObject* control, int tag) {
    if (control != nullptr) control->setProperty(kTagProperty, tag);
}

bool IsTagContainer(const QWidget* control) {
    // Classes are compared exactly, so a QLabel is not entered although it derives from QFrame.
    return IsExactly<QWidget>(control) || IsExactly<QFrame>(control) || IsExactly<CaptionPanel>(control) ||
           IsExactly<QGroupBox>(control) || IsExactly<QScrollArea>(control) || IsExactly<QToolBar>(control);
}

int GetControlGroupTag(const QWidget* control, bool withParent) {
    if (control == nullptr) return 0;
    int tag = ControlTag(control);
    if (!withParent || tag >= 100) return tag;
    const QWidget* parent = control->parentWidget();
    for (int level = 0; parent != nullptr && level < kMaxParentLevels; ++level) {
        const int parentTag = ControlTag(parent);
        // A control tagged 5 below a parent tagged 312 gives 305, because only the parent's
        // hundreds are kept.
        if (parentTag >= 100) return tag + parentTag / 100 * 100;
        parent = parent->parentWidget();
    }
    return tag;
}

QWidget* FindControlByTag(QWidget* control, int tag, int depth) {
    if (control == nullptr) return nullptr;
    if (ControlTag(control) == tag) return control;
    for (QWidget* child : ChildControls(control)) {
        if (ControlTag(child) == tag) return child;
        // A container is searched before its later siblings, so a nested match wins over a direct
        // child that comes after it.
        if (depth > 0 && IsTagContainer(child)) {
            if (QWidget* found = FindControlByTag(child, tag, depth - 1)) return found;
        }
    }
    return nullptr;
}

QWidget* FindControlByGroupTag(QWidget* panel, int tag) {
    if (panel == nullptr) return nullptr;
    GroupSearch search;
    search.group = tag / 100 * 100;
    search.local = tag % 100;
    return search.Walk(panel, 1);
}
