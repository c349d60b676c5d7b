#pragma once
#include <cstdint>
#include <vector>

#include "core/app/init_element.h"

// The built-in rows alone: a row file beside the program (RFDevices.Inits) adds rows of its own.
inline void FillBuiltInRows() {
    TTOLKInitElement::ClearInitElements();
    AddBuiltInTxRows();
    AddBuiltInTextRows();
}

// The IDs a built-in type row serves: its own bits with every combination of the family and
// sub-block bits its mask leaves open, and a low part that keeps what the mask fixes there.
inline std::vector<int32_t> RegistryRowIds(const TTOLKInitElement& row) {
    const int32_t open = ~row.IDMask & 0xFFF000;
    const int32_t low = 0x120 & ~row.IDMask;
    std::vector<int32_t> ids;
    int32_t bits = 0;
    do {
        ids.push_back(row.IDbits | bits | low);
        bits = (bits - open) & open;
    } while (bits != 0);
    return ids;
}
