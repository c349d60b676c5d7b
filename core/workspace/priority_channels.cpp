/*
 * Keeps the display state of up to eight output channels and turns button presses into requests in
 * the objects' priority words. The constructor settles visibility and captions once, while Refresh
 * derives the level, the enabled flags and the colour anew from the channel's object. SetClick and
 * ReadClick write requests and then refresh, so a label turns to Done only on a later refresh,
 * once the word's top byte holds the done state.
 */
#include "core/workspace/priority_channels.h"

#include "core/model/element.h"
#include "core/model/object.h"
#include "core/workspace/priority_levels.h"

namespace {

// Holds a channel's lock for one refresh, released on every way out.
class ChannelLock {
public:
    explicit ChannelLock(bool& flag) : flag_(flag) { flag_ = true; }
    ~ChannelLock() { flag_ = false; }
    ChannelLock(const ChannelLock&) = delete;
    ChannelLock& operator=(const ChannelLock&) = delete;

private:
    bool& flag_;
};

}  // namespace

TPriorityChannels::TPriorityChannels(TTOLKElement& APrvek, bool AOnline, int32_t AObjIndex)
    : MaxPriority(PriorityMaxLevel()), Prvek(APrvek), Online(AOnline), ObjIndex(AObjIndex) {
    for (int c = 1; c <= kChannels; ++c) {
        TPriorityChannelView& v = views_[static_cast<size_t>(c - 1)];
        TTOLKObject* o = ChannelObject(c);
        // PriorityAble above 1 is enough to show a channel; the set button in Refresh needs a
        // value above 2.
        v.Visible = o && Prvek.PriorityAble(c - 1) > 1;
        if (v.Visible) v.Caption = o->Nazev(false, false, false);
    }
    RefreshAll();
}

TTOLKObject* TPriorityChannels::ChannelObject(int c) const {
    if (c < 1 || c > kChannels) return nullptr;
    if (ObjIndex != -1 && ObjIndex != c - 1) return nullptr;
    return Prvek.ObjectOfIndex(c - 1);
}

void TPriorityChannels::Refresh(int c) {
    if (c < 1 || c > kChannels) return;
    const size_t i = static_cast<size_t>(c - 1);
    if (ChLock[i] || (ObjIndex >= 0 && ObjIndex != c - 1)) return;
    ChannelLock lock(ChLock[i]);
    TPriorityChannelView& v = views_[i];
    TTOLKObject* o = ChannelObject(c);
    const int32_t level = o ? o->GetPriorityLevel() : -2;
    // Stays 0 while the level is unknown, which rules out the Done colour.
    uint32_t state = 0;
    if (level < 0) {
        v.LevelText = "?";
        v.SelectionEnd = 0;
    } else {
        // A reported level above the limit raises the limit for the whole dialog: 18 against 15
        // lets SetClick send up to 18 afterwards.
        if (level > MaxPriority) MaxPriority = static_cast<uint8_t>(level);
        v.LevelText = std::to_string(level);
        v.SelectionEnd = level;
        state = o->Priority >> 24;
    }
    v.NewLabelEnabled = Online;
    v.EditEnabled = Online && o;
    v.SetEnabled = Online && o && Prvek.PriorityAble(c - 1) > 2;
    if (state == kPriorityDone) v.Colour = TPriorityLabelColour::Done;
    else if (Prvek.CMDIState >= stCMDILost) v.Colour = TPriorityLabelColour::Lost;
    else v.Colour = TPriorityLabelColour::Pending;
}

void TPriorityChannels::RefreshAll() {
    for (int c = 1; c <= kChannels; ++c) Refresh(c);
}

void TPriorityChannels::SetClick(int c, int32_t newLevel) {
    if (c < 1 || c > kChannels || ChLock[static_cast<size_t>(c - 1)]) return;
    if (TTOLKObject* o = ChannelObject(c)) PrioritySetLevel(*o, newLevel, MaxPriority);
    RefreshAll();
}

void TPriorityChannels::ReadClick() {
    if (!Online) return;
    PriorityReadLevels(Prvek, ObjIndex);
    RefreshAll();
}
