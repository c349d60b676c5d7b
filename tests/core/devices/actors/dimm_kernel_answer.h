#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/model/object.h"

// The session kernel, played by a test: the command or state read the object asked for went out
// and the device answered with `state`.
inline void DimmKernelAnswers(TTOLKObject& o, std::vector<uint8_t> state) {
    ASSERT_TRUE(o.MemStateState == 1 || o.MemStateState == 64) << "nothing was asked of object " << o.Index;
    o.MemState = std::move(state);
    o.MemStateTime = 45000.5;
    o.CMD.clear();
    o.MemStateState = 8;
}
