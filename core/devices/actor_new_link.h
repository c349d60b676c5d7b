#pragma once

class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// A new link record of an actor's output channel Vystup driven by the transmitter object Vstup,
// in the owner's link memory: 16 bytes, bytes 0-6 written by the transmitter's own device, byte 7
// the channel's bit, bytes 8-15 zero, state new. The family then adds its defaults.
// Null without a transmitter object (or its device) or an output channel, checked before anything
// is allocated, and when the link memory has no room.
TTOLKTxRec* NewActorTxRec(TTOLKElement& owner, const TTOLKObject* Vystup, TTOLKObject* Vstup);

// The bit of an output channel in byte 7 of a link record; 0 for an index outside 0..7.
int OutputChannelBit(const TTOLKObject& channel);
