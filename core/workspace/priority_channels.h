#pragma once
#include <array>
#include <cstdint>
#include <string>

class TTOLKElement;
class TTOLKObject;

// Colour of a channel's level label: the level is confirmed, the session is lost, or a
// request is still pending.
enum class TPriorityLabelColour { Done, Lost, Pending };

// What one channel group of the channel priority dialog shows.
struct TPriorityChannelView {
    bool Visible = false;
    std::string Caption;         // the object's name
    std::string LevelText;       // the known level, "?" when the device reports none
    int32_t SelectionEnd = 0;    // marked end of the level slider
    bool NewLabelEnabled = false;
    bool EditEnabled = false;
    bool SetEnabled = false;
    TPriorityLabelColour Colour = TPriorityLabelColour::Pending;
};

// The channel priority dialog without its controls: which channels it shows, what each shows,
// and the set and read requests it puts into the objects' priority words.
class TPriorityChannels {
public:
    static constexpr int kChannels = 8;

    TPriorityChannels(TTOLKElement& Prvek, bool Online, int32_t ObjIndex);

    // The object of channel c (1..8) when the dialog shows it, else null.
    TTOLKObject* ChannelObject(int c) const;
    // Refreshes channel c (1..8) from its object; skipped while locked or not the chosen one.
    void Refresh(int c);
    void RefreshAll();
    // The set button of channel c with the new level from its edit; all channels refreshed.
    void SetClick(int c, int32_t newLevel);
    // The read button: nothing offline.
    void ReadClick();

    const TPriorityChannelView& View(int c) const { return views_[static_cast<size_t>(c - 1)]; }
    uint8_t MaxPriority = 15;
    std::array<bool, kChannels> ChLock{};
    TTOLKElement& Prvek;
    const bool Online;
    const int32_t ObjIndex;

private:
    std::array<TPriorityChannelView, kChannels> views_{};
};
