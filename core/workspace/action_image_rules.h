#pragma once
#include <array>
#include <cstdint>
#include <string>

// Rules of the action icons beside the items of a link action radio group: which icon an
// item shows, its hint, and the legend of action kinds. Icon k of the main window's action
// image list is action kind k, icon k + 8 its greyed form.

inline constexpr int kActionImageItems = 24;
inline constexpr int kActionKinds = 8;

// Language key of the hint of action kind 0..7 (empty for kinds without hint).
std::string ActionHintKey(int32_t kind);
// Input-kind bits that light legend icon `kind` (0 for kinds 5-7).
uint32_t ActionLegendMask(int32_t kind);
// The legend mask a radio group starts with: 0 means kinds 0-4 with the debug functions on.
int32_t ActionLegendStart(int32_t legendEnabled);
// Icon of legend entry `kind` for the transmitter's input kind: lit or greyed.
int32_t ActionLegendIcon(int32_t kind, int32_t sensInputType);

// The icon state of the 24 item images (an image's tag): absent, -1 unassigned,
// 128 + kind after SetAction, then the icon index drawn.
class TActionImageTags {
public:
    static constexpr int32_t kAbsent = -1000;

    // -1 for an index outside 0..23; creates the image (unassigned) when missing; a negative
    // kind leaves it so and is returned, else the tag becomes 128 + kind and kind is returned.
    int32_t SetAction(int32_t aItemIndex, int32_t aActionType);
    bool Exists(int32_t i) const { return Tag(i) != kAbsent; }
    int32_t Tag(int32_t i) const;
    // One refresh of image i for its radio button's enabled state: true when the icon must be
    // redrawn (the tag then holds the new icon index). An unassigned image keeps its tag.
    bool Step(int32_t i, bool enabled);
    // An image is shown once it has a kind.
    bool Visible(int32_t i) const { return Tag(i) >= 0; }

private:
    std::array<int32_t, kActionImageItems> tags_ = MakeAbsent();
    static std::array<int32_t, kActionImageItems> MakeAbsent() {
        std::array<int32_t, kActionImageItems> a{};
        a.fill(kAbsent);
        return a;
    }
};
