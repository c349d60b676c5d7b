#pragma once
#include <QPixmap>
#include <QPointer>

#include <array>
#include <functional>
#include <string>

#include "core/workspace/action_image_rules.h"

class QGroupBox;
class QLabel;
class QRadioButton;

// The action image list of the main window: icon k is action kind k (0..7), k + 8 its greyed form.
QPixmap ActionImageListIcon(int index);

// Small action icons beside the radio buttons of a link action group, a legend of action kinds in
// the group's top right corner, and hints. A link dialog makes one per radio group and calls
// Update from a timer.
class TActionImages {
public:
    using IconSource = std::function<QPixmap(int)>;
    TActionImages(QGroupBox* aActionGroup, int aLegendEnabled, IconSource icons = ActionImageListIcon);
    ~TActionImages();
    TActionImages(const TActionImages&) = delete;
    TActionImages& operator=(const TActionImages&) = delete;

    int SetAction(int aItemIndex, int aActionType);
    int Update(int aSensInputType);

    QLabel* Image(int i) const;
    QLabel* HeaderImage(int i) const;
    int ImageTag(int i) const { return tags_.Tag(i); }
    int HeaderTag(int i) const;

    int LegendEnabled = 0;
    std::array<std::string, kActionKinds> Hints{};

private:
    QList<QRadioButton*> Items() const;

    QPointer<QGroupBox> ActGroup;
    IconSource icons_;
    TActionImageTags tags_;
    std::array<QPointer<QLabel>, kActionImageItems> Images{};
    std::array<QPointer<QLabel>, kActionKinds> HeaderImages{};
    std::array<int, kActionKinds> headerTags_{};
};
