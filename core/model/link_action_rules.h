#pragma once
#include <cstdint>
#include <string>

class TEIOClass;
class TTOLKTxRec;

// Flag set of the link actions: descriptor bits say what was found, action bits what is allowed.
inline constexpr int32_t lafInElement = 0x1;       // the source is a device
inline constexpr int32_t lafInObj = 0x2;           // a source object is known
inline constexpr int32_t lafInTxState = 0x4;       // the source object's message type is not 13
inline constexpr int32_t lafInTxDest = 0x8;        // the source object's message type is 13 (destination)
inline constexpr int32_t lafRecSameID = 0x10;      // the record's transmitter is the source object
inline constexpr int32_t lafRecSameOwn = 0x20;     // the record belongs to the target device (reverse view)
inline constexpr int32_t lafRecSameOT = 0x40;      // the record already drives an output of the target's type
inline constexpr int32_t lafInOutMulti = 0x80;     // several objects of a group node can take the operation
inline constexpr int32_t lafOutElement = 0x100;    // the target is a device
inline constexpr int32_t lafOutObj = 0x200;        // the target is an object
inline constexpr int32_t lafOutObjAuto = 0x400;    // the target device's one marked object is the target
inline constexpr int32_t lafOutLFB = 0x800;        // the target device has LFB objects
inline constexpr int32_t lafRecFcn = 0x1000;       // a function record
inline constexpr int32_t lafRecDEST = 0x2000;      // a destination record
inline constexpr int32_t lafRecRetr = 0x4000;      // a retranslation record
inline constexpr int32_t lafRecPr = 0x8000;        // a priority record
inline constexpr int32_t lafRecOBJPair = 0x10000;  // an object link record
inline constexpr int32_t lafAddCh = 0x20000;       // add the target output to the record
inline constexpr int32_t lafCopy = 0x40000;
inline constexpr int32_t lafMove = 0x80000;
inline constexpr int32_t lafNewTx = 0x100000;
inline constexpr int32_t lafClone = 0x200000;
inline constexpr int32_t lafReplace = 0x400000;    // replace the record's transmitter
inline constexpr int32_t lafEdit = 0x800000;
inline constexpr int32_t lafDel = 0x1000000;
inline constexpr int32_t lafRetr = 0x2000000;      // create a retranslation record
inline constexpr int32_t lafPR = 0x4000000;        // create a priority record
inline constexpr int32_t lafUnlockedRec = 0x8000000;  // the target device has an unlocked record
inline constexpr int32_t lafMoveUp = 0x10000000;   // a record with the same transmitter lies before the record
inline constexpr int32_t lafMoveDown = 0x20000000; // a record with the same transmitter lies after the record

// Which link operations are possible between a source and a target (device, object or tree
// group node) with an optional link record, in the normal or the reverse link view; 0 on failure.
int32_t GetLinkActionFlags(TEIOClass* source, TEIOClass* target, TTOLKTxRec* record, bool aReverse);

// The flag set for debugging: "0x" and 8 hex digits, then the names of the set bits in brackets.
std::string LinkActionFlagsToStr(int32_t flags);
