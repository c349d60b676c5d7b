/*
 * Builds push-button transmitters in memory, ready for use without a radio or a loaded project.
 * SetUp points the program context at a temporary folder that lives as long as the test, and
 * Picture gives the full paths that tests compare with what the element finds there. Button is
 * static and does not depend on SetUp, so derived fixtures may call it while their members are
 * initialised.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/devices/transmitters/element_button4.h"
#include "core/model/list_membership.h"
#include "core/model/name_slot.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/temp_folder.h"

// A push-button transmitter of the project with four channels and a name memory, in English,
// with a program folder whose "Img" holds a few device pictures.
class Button4Test : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override {
        LoadEnglishWith("");
        Ctx().programFolder = folder.Path().string();
        // The files hold just "BM": enough to be found by path, not to be decoded as pictures.
        for (const char* name : {"Z9_40.bmp", "Z9_41.bmp", "Z9_730.bmp", "Z9_731.bmp", "Z9_737.bmp", "Z9_530.bmp",
                                 "Z9_534.bmp", "ID/731005.bmp"})
            TempFolder::WriteFile(Picture(name), "BM");
    }

    std::string Picture(const std::string& name) const { return (folder.Path() / "Img" / name).string(); }

    static std::unique_ptr<TTOLKElementButton4> Button(int32_t id, int objects = 4) {
        auto e = std::make_unique<TTOLKElementButton4>(nullptr, ectButton4);
        e->ID = id;
        e->Platny = true;
        e->ArrayIdent = laReal;
        e->CMDIMode = cmdiNormal;
        e->IDNum = static_cast<uint8_t>(objects);
        e->ObjNum = static_cast<uint8_t>(objects);
        // Both counts must be set before this call, which brings the channel objects into line
        // with them.
        e->CheckObjectCount(true, true, false);
        // One slot more than the channels, since labels start at index -1, the device's: five
        // slots for four channels.
        e->MemOBJName.Mem.assign(static_cast<size_t>(objects + 1) * kNameSlotSize, 0);
        e->MemOBJName.Length = (objects + 1) * kNameSlotSize;
        e->MemTx.Mem.assign(64, 0xFF);
        e->MemTx.Length = 64;
        return e;
    }
};
