#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/link_record.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/fake_transmitter.h"

// A first-generation sensor and a push-button transmitter for the tests of the sensor's link
// editor models: a link from the button to one of the sensor's objects, a model opened on it as
// the dialog opens it, and the bytes OK writes.
template <class Model>
class LuvoLinkFixture : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;
    static constexpr int32_t kButtons = 0x0300000F;  // buttons, with acknowledgement and security

    void SetUp() override { LoadEnglishWith(""); }

    // A new link to the object; bytes 7.. replaced when given.
    TTOLKTxRec& LinkTo(int object, const Bytes& from7) {
        TTOLKTxRec* rec = device->NewSens(device->ObjectOfIndex(object), button);
        EXPECT_NE(rec, nullptr);
        std::copy(from7.begin(), from7.end(), rec->Data() + 7);
        return *rec;
    }
    Model Open(const TTOLKTxRec& rec, int32_t inputs = kButtons, int32_t buttons = 0x0F) {
        Model m;
        m.Prepare(*device, rec);
        m.SensChanged(inputs, buttons);
        return m;
    }
    // Byte 3 and bytes 7..15 OK writes.
    static Bytes Written(Model& m, const TTOLKTxRec& rec) {
        std::array<uint8_t, 16> d{};
        std::copy_n(rec.Data(), 16, d.begin());
        EXPECT_TRUE(m.Write(d.data()));
        Bytes out{d[3]};
        out.insert(out.end(), d.begin() + 7, d.end());
        return out;
    }

    std::unique_ptr<TTOLKElementLuvo> device = MakeLuvoDevice();
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};
