#pragma once
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/radio/session_object_serve.h"
#include "tests/sim/sim_device_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/model/element_list.h"
#include "core/model/object.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_device.h"

// An actor's setup dialog on a connected device: the simulated device on the air behind the
// transceiver simulator on a pseudo-terminal, answering object frames from `sim`, with the real
// message layer and session kernel on the manual clock.
class ActorSetupOnline : public ::testing::Test {
protected:
    TTOLKElements project;
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    SessionRig t;
    SimDeviceObjects sim;

    void SetUp() override {
        LoadEnglishWith("");
        services.project = &project;
        t.dataAnswer = -1;  // the kernel takes the replies itself
        t.device.session.requestHandlers.push_back(sim.Handler());
    }

    // `ms` of the program's radio: the session kernel sends what the objects ask for, and the idle
    // kernel is offered the device, as the program's device walk does.
    void RunSession(TTOLKElement& element, int ms) {
        t.RunUntil(
            [&] {
                if (t.Idle()) t.kernel->GetElementState(&element, true);
                return false;
            },
            ms);
    }

    // The simulated device's element in the project: firmware 0x0400 in its base memory, an
    // empty link memory, and `objects` objects of type 1 with the configuration given.
    template <class T>
    T* AddActor(int32_t classType, int objects, const std::vector<uint8_t>& config) {
        auto e = MakeProjectDevice<T>(SessionRig::kDevice, objects);
        e->ElementClassType = classType;
        e->MemTx.Mem.assign(64, 0xFF);
        e->MemTx.Length = 64;
        e->MemBase.Mem.assign(40, 0);
        e->MemBase.Mem[14] = 0x04;
        e->MemBase.Length = 40;
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
            o->ObjType = 1;
            o->MemConfig = config;
        }
        return static_cast<T*>(project.Add(std::move(e)));
    }
};
