#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDALIAC;
class TDALISEARCH;

// The lamp menu and the group menu of the DALI configuration dialog: which items stand, which
// may be chosen, their captions and the engine's lamp command word each carries, and what
// choosing an item does.

struct TDaliMenuItem {
    // The item's name in the dialog (LampPopupOn, GroupPopupDD0Assign ...).
    std::string name;
    std::string caption;
    // The lamp command word (lamp menu) or the DALI channel (group menu).
    uint32_t word = 0;
    bool visible = false;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
    std::vector<TDaliMenuItem> items;
};

// The lamp menu of lamp 0..63. Items whose word is 0 stand only with the debug functions on,
// which also append the word in hex to every caption.
std::vector<TDaliMenuItem> DaliLampMenu(const TDALISEARCH& engine, int32_t lampIndex, bool debugFunctions);

// A lamp menu word chosen: the engine gets it when an item of the lamp's menu as it stands
// now is visible and enabled with that word (a word to a slot without gear, or one the menu
// does not offer, does nothing). Whether the engine got it.
bool DaliLampMenuClick(TDALISEARCH& engine, int32_t lampIndex, uint32_t word, bool debugFunctions);

// The group menu of group g (0..15): per DALI channel 0..5 an item that assigns the group to it.
std::vector<TDaliMenuItem> DaliGroupMenu(TDALIAC& ac, int32_t group);

// Group g now drives channel d; nothing without the link table. Whether it was assigned.
bool DaliAssignGroup(TDALIAC& ac, int32_t channel, int32_t group);
// After channel 0 got group g: whether the following channels are to be asked about, and the
// question's text.
bool DaliAskFollowingGroups(const TDALIAC& ac, int32_t channel);
std::string DaliFollowingGroupsQuestion(TDALIAC& ac, int32_t group);
// Channels 1.. get the groups following g; a channel whose group would be above G15 keeps
// what it had.
void DaliAssignFollowingGroups(TDALIAC& ac, int32_t group);
