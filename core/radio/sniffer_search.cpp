#include "core/radio/sniffer_kernel.h"

// Device search, listen mode and RSSI detection of the message layer. The decoder and the
// receive step call these hooks; until the search is built they do nothing.

void TRF868SnifferKernel::SearchReplyProcess(TTOLKMessage&) {}

void TRF868SnifferKernel::DetectReplyProcess(TTOLKMessage&) {}

void TRF868SnifferKernel::ListenProcess(TTOLKMessage&) {}

void TRF868SnifferKernel::SearchDetectStep() {}
