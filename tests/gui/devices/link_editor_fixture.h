#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/test_context.h"

// A link editor's test: English texts, a point as the decimal separator, the sender's button on a
// two-button transmitter with its inputs and presses set anew, and what the program says counted
// from the test's start.
class LinkEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().decimalSeparator = '.';
        tx->InputKinds = 0x030000FF;
        tx->Presses = 0x0F;
        TestCtx().messages->shown.clear();
    }
    static size_t Said() { return TestCtx().messages->shown.size(); }
    static std::string LastSaid() { return Said() ? TestCtx().messages->shown.back().text : std::string(); }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};
