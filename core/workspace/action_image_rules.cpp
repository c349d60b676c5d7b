/*
 * Derives hint keys, legend bits and icon indices from an action kind, and keeps one tag per item
 * image that goes from absent to 128 + kind and then to the drawn index. SetAction has to come
 * before Step, which passes over negative tags.
 */
#include "core/workspace/action_image_rules.h"

#include "core/model/mode_flags.h"

std::string ActionHintKey(int32_t kind) {
    switch (kind) {
    case 0: return "Control/Action/ActionOneBtnHint";
    case 1: return "Control/Action/ActionTwoBtnHint";
    case 2: return "Control/Action/ActionThreeBtnHint";
    case 3: return "Control/Action/ActionPercentHint";
    case 4: return "Control/Action/ActionAnalogHint";
    default: return {};
    }
}

uint32_t ActionLegendMask(int32_t kind) {
    switch (kind) {
    case 0: return 0x11;
    case 1: return 0x22;
    case 2: return 0x44;
    case 3: return 0x300;
    case 4: return 0xC00;
    default: return 0;
    }
}

int32_t ActionLegendStart(int32_t legendEnabled) {
    return (legendEnabled == 0 && DbgFcnOn()) ? 31 : legendEnabled;
}

// Kind 3 has mask 0x300, so input 0x100 gives icon 3 and input 0x1 the greyed 11. Kinds 5 to 7
// have no bits and come out greyed.
int32_t ActionLegendIcon(int32_t kind, int32_t sensInputType) {
    return (static_cast<uint32_t>(sensInputType) & ActionLegendMask(kind)) ? kind : kind + 8;
}

int32_t TActionImageTags::Tag(int32_t i) const {
    return (i >= 0 && i < kActionImageItems) ? tags_[static_cast<size_t>(i)] : kAbsent;
}

int32_t TActionImageTags::SetAction(int32_t aItemIndex, int32_t aActionType) {
    if (aItemIndex < 0 || aItemIndex >= kActionImageItems) return -1;
    int32_t& tag = tags_[static_cast<size_t>(aItemIndex)];
    if (tag == kAbsent) tag = -1;
    // A negative kind on an image that already has one keeps the old tag.
    if (aActionType < 0) return aActionType;
    tag = 128 + aActionType;
    return aActionType;
}

bool TActionImageTags::Step(int32_t i, bool enabled) {
    if (i < 0 || i >= kActionImageItems) return false;
    int32_t& tag = tags_[static_cast<size_t>(i)];
    // An image without a kind ("no icon") stays as it is: (tag AND 7) of -1 would draw kind 7.
    if (tag < 0) return false;
    // Tag 131 gives 131 & 7 = 3, drawn as 3 when enabled and 11 when not; 11 & 7 is 3 again, so
    // the state can flip back. A tag of 128 or more equals no index from 0 to 15, so the first
    // step after SetAction reports a redraw.
    const int32_t index = (tag & 7) + (enabled ? 0 : 8);
    if (index == tag) return false;
    tag = index;
    return true;
}
