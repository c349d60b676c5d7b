/*
 * Test fixture that builds a window core around a fake transceiver and loads the English texts
 * first. Tests drive the core through the shell and the transceiver pointer. The shell is declared
 * before the core, so it outlives the core that was given it.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/radio/com_drv_thread.h"
#include "core/workspace/main_window_core.h"
#include "tests/core/workspace/fake_main_transceiver.h"
#include "tests/core/workspace/fake_window_shell.h"

// A window core whose transceiver is a fake, with its timers started over the main project.
class CoreOnFakeTransceiver : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        core = std::make_unique<TMainWindowCore>(
            shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
        auto port = std::make_unique<FakeMainTransceiver>();
        // The raw pointer must be taken before the move, which leaves port empty; from then on the
        // fake is only borrowed here.
        transceiver = port.get();
        core->SetTransceiverPort(std::move(port));
        core->StartTimers();
        project = TTOLKProjectFile::GetMainProject();
    }

    FakeWindowShell shell;
    std::unique_ptr<TMainWindowCore> core;
    FakeMainTransceiver* transceiver = nullptr;
    TTOLKProjectFile* project = nullptr;
};
