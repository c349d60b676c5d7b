#pragma once
#include <memory>

#include "core/devices/datanode/element_datix.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/radio/session_rig.h"
#include "core/model/memory_image.h"
#include "tests/sim/sim_datix.h"
#include "tests/sim/sim_device_objects.h"

// A data node in the program whose device is the simulated node behind the rig's transceiver:
// the program holds what the node's configuration memory holds, and the node's objects answer
// as SimDatix says. The objects and the node must outlive the rig's use of them.
inline std::unique_ptr<TTOLKElementDatix> DatixSimNode(SessionRig& rig, SimDeviceObjects& objects, SimDatix& datix) {
    rig.dataAnswer = -1;  // the kernel takes the replies itself
    auto node = DatixSetupNode(SimDatix::Configs());
    datix.WriteConfigMemory(*node);
    node->ID = SessionRig::kDevice;
    node->ArrayIdent = 2;
    node->CMDIMode = cmdiNormal;
    rig.device.EnableMemories();
    rig.device.memory.Set(kMemConfig, node->MemConfig.Mem);
    objects.objects.resize(SimDatix::Configs().size());
    datix.Attach(objects.objects);
    rig.device.session.requestHandlers.push_back(objects.Handler());
    return node;
}
