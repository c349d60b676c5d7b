#pragma once
#include <cstdint>

class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// Kinds under which the gui registers the actor families' link editors in the settings-dialog
// registry. The relay editor also serves every device whose link records use the relay layout.
inline constexpr char kRelayLinkEditor[] = "TRelaySensForm";
// The dimmer link editors: the first generation's, and the second generation's for level links
// and for colour-temperature links (the editor then offers the colour actions).
inline constexpr char kDimmLinkEditor[] = "TDimmSensForm";
inline constexpr char kDimm2LinkEditor[] = "TDimmSens2Form";
inline constexpr char kDimm2ColorLinkEditor[] = "TDimmSens2Form/IsDimm2Color";
// The valve drive's link editor.
inline constexpr char kValveLinkEditor[] = "TValveSensForm";
// The pulse relay's link editor.
inline constexpr char kRPulseLinkEditor[] = "TRPulseSensForm";

// SensEdit of an actor family: opens the link editor of that kind for the record, its owner
// device and the transmitter object; the editor's modal result, -1 without a record or a
// transmitter object (or when no editor of the kind is registered).
int32_t OpenActorLinkEditor(const char* kind, TTOLKElement& owner, TTOLKTxRec* TxRec, TTOLKObject* SensObj);
