#include "core/radio/sniffer_kernel.h"

// Device search, listen mode and RSSI detection of the message layer. The decoder hands
// them its messages (search commands and replies, types 84-87 hex; every detection reply of
// a valid length, type C0 hex, whose network byte and sequence number the detection checks
// itself; every received message to the listen mode) and the receive step its ticks. Until
// the search is built they do nothing.

void TRF868SnifferKernel::SearchReplyProcess(TTOLKMessage&) {}

void TRF868SnifferKernel::DetectReplyProcess(TTOLKMessage&) {}

void TRF868SnifferKernel::ListenProcess(TTOLKMessage&) {}

void TRF868SnifferKernel::SearchDetectStep() {}
