#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/dali_ac.h"

class LanguageDocument;
class TDALISEARCH;
class TDaliLamp;

// What the groups page of the DALI configuration dialog shows and does: which lamps stand in the
// list of the unassigned gear and in the lists of the device's DALI channels, the texts of the
// items and of the channel captions, the short panel's commands for the selected lamp and the
// arming and the work of the add and remove buttons. The page keeps nothing of its own but the
// channel descriptions; all comes from the engine's lamp records and the link table.

// Lists of the page: the unassigned gear, then the channels that have controls.
inline constexpr int32_t kDaliUnassignedList = -1;
inline constexpr int32_t kDaliGroupChannels = 4;
inline constexpr int32_t kDaliChannelsDA = 8;

using TDaliChannelDA = std::array<uint32_t, kDaliChannelsDA>;

// Per DALI channel its packed description (group bits 8-23, first command address 0-7), 0 for
// a channel that is not shown: inactive, or its application object is not enabled.
TDaliChannelDA DaliChannelDAs(TDALIAC& ac);

// The lamp record knows a gear: its short address byte is a valid command address byte.
bool DaliLampHasGear(const TDaliLamp& lamp);
// Whether the lamp stands in the list (-1 unassigned, 0..3 a channel).
bool DaliLampInList(const TDaliLamp& lamp, const TDaliChannelDA& da, int32_t list);
// "!" for two or more groups, the state mark, the name with its address, the groups.
std::string DaliGroupItemText(const TDaliLamp& lamp);

struct TDaliGroupItem {
    int32_t lamp = 0;
    std::string text;
    bool operator==(const TDaliGroupItem&) const = default;
};

// One list of the page as it is now, with its selected row (-1 none).
struct TDaliGroupList {
    std::vector<TDaliGroupItem> items;
    int32_t selected = -1;
};

// Brings a list up to the engine's lamps: what no longer belongs goes (a selection at or
// behind it stays on its row, or the last), a lamp's text is renewed, a new lamp goes before
// the first larger lamp index (a selection behind it moves along); a list without selection
// gets its first item selected.
void DaliRefreshGroupList(const TDALISEARCH& engine, const TDaliChannelDA& da, int32_t list, TDaliGroupList& shown);

enum class TDaliCaptionColor { WindowText, Blue, Red };

struct TDaliChannelHeader {
    bool shown = false;
    std::string caption;
    TDaliCaptionColor color = TDaliCaptionColor::WindowText;
    // The channel has no command address: the page shows its warning button.
    bool warning = false;
    TDaliChColor listColor;
};

// The caption, its colour and the list colour of channel d (0..3).
TDaliChannelHeader DaliChannelHeader(TDALIAC& ac, const TDaliChannelDA& da, int32_t d);

// Whether the warning button " ! " can do anything: the group menu of G0 it opens offers a
// channel (the device has its link table, and G0 may be given to a channel).
bool DaliAssignButtonUsable(TDALIAC& ac);

// What the page says about the device's channels 0..3 that drive no lamps: those it does not
// show (inactive, or their output not enabled) and those it shows with a red caption because
// they command no DALI group, with how a group is given to them now (the " ! " button when it
// can, else the group menus of the lamp page, else why none can be: the device holds no link
// table, or its link table has not been read yet); the lamps of their groups stand in the
// unassigned list, which without this note reads as if no lamp belonged to any channel. Empty
// when every channel is shown and commands a group. Lines are separated by CR.
std::string DaliChannelsNote(TDALIAC& ac, const TDaliChannelDA& da, const LanguageDocument* lng);

// The Tags of the short panel's buttons for a lamp. Bits 0-15 are the DALI frame: the address
// byte combined by OR with RECALL MAX LEVEL (0x105) or OFF, so that the odd address byte never
// carries into the next address.
struct TDaliShortTags {
    int32_t on = 0;
    int32_t off = 0;
    int32_t blink = 0;
    int32_t popup = 0;
};
TDaliShortTags DaliShortTags(const TDaliLamp& lamp);

// The Tag that arms the add button of a channel for a lamp of the unassigned list, or the
// remove button of its own list; 0 when the channel commands no group (the button stays off).
int32_t DaliAddButtonTag(const TDaliLamp& lamp, uint32_t channelDA);
int32_t DaliRemoveButtonTag(const TDaliLamp& lamp, uint32_t channelDA);

// An add or remove button pressed: the lamp's new groups go to the engine (with a controller
// object adding sets exactly the channel's group, without one it adds it). False for a Tag
// that is neither.
bool DaliGroupButtonCmd(TDALISEARCH& engine, int32_t tag);
