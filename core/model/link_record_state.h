#pragma once
#include <cstdint>

// Edit state of a link record.
enum TTxRecState : int32_t {
    trsFREE = 0,  // free place
    trsDELE = 1,  // deleted record
    trsNEWx = 2,  // new record, not yet in the device
    trsREAD = 3,  // as read from the device
    trsEDIT = 4,  // changed record
    trsTOWR = 5,  // to be written
    trsTOER = 6,  // to be erased
};
