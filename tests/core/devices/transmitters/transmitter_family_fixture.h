#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "core/model/name_slot.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/project_device.h"
#include "tests/support/temp_folder.h"

// Transmitters of the project in English, with a program folder whose "Img" starts empty,
// and a receiver whose link memory takes their new link records.
class TransmitterFamilyTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::unique_ptr<SensTestDevice> receiver = MakeSensDevice(1);

    void SetUp() override {
        LoadEnglishWith("");
        Ctx().programFolder = folder.Path().string();
        // Room for the records a test makes.
        receiver->MemTx.Mem.assign(1024, 0xFF);
        receiver->MemTx.Length = 1024;
    }

    std::string Picture(const std::string& name) const { return (folder.Path() / "Img" / name).string(); }
    std::string AddPicture(const std::string& name) const {
        TempFolder::WriteFile(Picture(name), "BM");
        return Picture(name);
    }

    // A device of class T as the factory makes it, with `objects` channels.
    template <class T>
    static std::unique_ptr<T> Device(int32_t id, int objects, int32_t classType) {
        auto e = MakeProjectDevice<T>(id, objects);
        e->ElementClassType = classType;
        return e;
    }

    // A new link record of the receiver.
    TTOLKTxRec* NewRecord() { return receiver->NewTxRec(16, 0); }
    static std::vector<uint8_t> TxHalf(const TTOLKTxRec* record) {
        return std::vector<uint8_t>(record->Data(), record->Data() + 7);
    }
};
