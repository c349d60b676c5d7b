#pragma once
#include <cstdint>
#include <functional>

class TEIOClass;
class TTOLKTxRec;

// The link action routine every command of the links view runs: action is one action bit of
// the link action flags, input the transmitter side, record the link record acted on (or null),
// output the receiver side. Empty until the link actions are connected; the view keeps the
// tools and popup items that need it disabled meanwhile.
using TVazbyAkcePort = std::function<void(uint32_t action, TEIOClass* input, TTOLKTxRec* record, TEIOClass* output)>;
