#pragma once
#include <cstdint>
#include <string>

class TEIOClass;
class TMainWindowCore;

// The trees' copy source: a device ID, or a channel's object address (bit 30 set, bits 24-27
// the channel index). It refers to devices by ID only; validating finds them again in the
// project and forgets a source that is gone.

// The source ID; with validate the device or channel is looked up anew (not found: 0).
int32_t TreeCopySourceID(TMainWindowCore& core, bool validate);
// "XXXXXX" or "XXXXXX/n" with withID, then the source's name with preEn or withName (after a
// blank when an ID is in front); "-" with withName and no source.
std::string TreeCopySourceText(TMainWindowCore& core, bool withID, bool preEn, bool validate, bool withName);
// A device or channel given as eio becomes the source; otherwise id (validated, 0 or less
// clears it). The resulting source ID.
int32_t SetTreeCopySource(TMainWindowCore& core, int32_t id, TEIOClass* eio);
