#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/device_services.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/search_view.h"
#include "core/workspace/view_modes.h"
#include "tests/core/workspace/window_core_on_the_air.h"
#include "tests/sim/sim_radio_device.h"

// The window core on the air with the search view shown; the devices are on the air but in
// nobody's reach until the test puts them there.
class SearchViewAirBase : public testing::Test, protected WindowCoreOnTheAir {
protected:
    explicit SearchViewAirBase(int32_t interfaceId) : WindowCoreOnTheAir(interfaceId) {}

    // English texts and the device services, then the devices of `ids` on the quiet air.
    void PutOnTheAir(const std::vector<int32_t>& ids) {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        air.SetDefaultRange(false);
        for (const int32_t id : ids) {
            devices.push_back(std::make_unique<SimRadioDevice>(id));
            air.Attach(*devices.back());
        }
    }
    // The view refreshed by the window's tick, the timers running.
    void ShowSearchView() {
        view = std::make_unique<TSearchView>(*core);
        core->TickSteps.SearchViewRefresh = [this](bool accepted) { view->Refresh(accepted); };
        core->StartTimers();
        core->SetViewMode(kViewSearch, 0);
    }
    void TearDown() override {
        core->TickSteps.SearchViewRefresh = nullptr;
        if (core->KomKernel->Opened()) core->KomKernel->Close();
    }

    std::vector<std::unique_ptr<SimRadioDevice>> devices;
    std::unique_ptr<TSearchView> view;
};
