#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/devices/datanode/element_datix.h"
#include "core/model/element_class_type.h"
#include "tests/support/actor_device.h"

namespace datix_setup_fixture {

using Bytes = std::vector<uint8_t>;
using Head = TTOLKCfgRecord::Head;

// An object configuration of a type and length, filled.
inline Bytes Cfg(uint8_t type, size_t length, uint8_t fill = 0) {
    Bytes cfg(length, fill);
    cfg[0] = type;
    return cfg;
}

// A data channel (index 0), three data transmit channels and two relays by default; a
// capacity record (2 transmit templates, 2 receive templates, 4 variables, 16-byte variables) and a transmit
// template, a receive template and a variable in the configuration memory.
inline std::unique_ptr<TTOLKElementDatix> DatixSetupNode(std::vector<Bytes> channels = {}, size_t cfgSize = 256) {
    if (channels.empty())
        channels = {Cfg(24, 15, 0x11), Cfg(25, 8, 0x22), Cfg(25, 8, 0x33), Cfg(25, 8, 0x44), Cfg(1, 2, 0x80),
                    Cfg(1, 2, 0x80)};
    ActorDeviceSpec spec;
    spec.id = 0xAE0102;
    spec.classType = ectDatix;
    spec.fwVer = 0x0118;
    spec.channels = channels;
    spec.config.assign(cfgSize, 0xFF);
    auto node = MakeActorDevice<TTOLKElementDatix>(spec);
    Head list;
    TTOLKCfgRecord* caps = TTOLKCfgRecord::AddRec(list, kDatixRecCapacity, 1);
    caps->SetHeaderLen(7);  // the header byte and six capacities
    const uint8_t capacity[] = {2, 2, 4, 64, 8, 16};
    for (int i = 0; i < 6; ++i) caps->SetHeaderData(i, capacity[i]);
    for (int type : {kDatixRecTxMsg, kDatixRecRxMsg, kDatixRecVariable}) {
        const Bytes data{static_cast<uint8_t>('a' + type)};
        TTOLKCfgRecord::AddRec(list, type, 1000)->WriteData(data, 1);
    }
    EXPECT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, node.get(), kDatixCfgBaseAddr), 0);
    node->MemConfig.State = msRead;
    return node;
}

// Replaces the node's variables 1, 2 ... by ones of the given types, named "var1", "var2" ...
inline void DatixSetVariables(TTOLKElement& node, const std::vector<int>& types) {
    Head list;
    TTOLKCfgRecord::DeCodeCfgMem(list, &node, kDatixCfgBaseAddr);
    for (size_t i = 0; i < types.size(); ++i) {
        TTOLKCfgRecord* r = TTOLKCfgRecord::AddRecIndex(list, kDatixRecVariable, static_cast<int32_t>(i + 1), 1000);
        ASSERT_NE(r, nullptr);
        TDatixVariable v = TDatixVariable::New(types[i]);
        v.Name = "var" + std::to_string(i + 1);
        ASSERT_TRUE(DatixEncodeVariable(v, *r));
    }
    ASSERT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, &node, kDatixCfgBaseAddr), 0);
}

}  // namespace datix_setup_fixture

using namespace datix_setup_fixture;
