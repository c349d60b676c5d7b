// The repeater lists of the two regulator dialogs when the device holds a value no entry carries:
// the second-generation dialog names it as a repeater, the four-channel dialog shows it in hex,
// with the repeater off and on; switching the repeater on fills either list afresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/element_quvex.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;
using S = TRetrChoice::Sender;

constexpr size_t kFilled = 1 + TRetrChoice::kGroups * TRetrChoice::kSlots;

struct Shown {
    TRetrChoice::View view;
    std::vector<TRetrChoice::Entry> entries;
    std::string Selected() const {
        return view.selected >= 0 ? entries[static_cast<size_t>(view.selected)].text : std::string("(none)");
    }
};

// The list a dialog's model shows for the device with `word` in base bytes 29-31, after the
// opening refresh and, with turnOn, a click that switches the repeater on.
template <class Model>
Shown ListOf(TTOLKElement& device, const Bytes& word, bool turnOn) {
    for (size_t i = 0; i < word.size(); ++i) device.MemBase.Mem[29 + i] = word[i];
    Model model;
    model.Load(device, false, 0);
    Shown shown{model.RetrActiveBoxClick(S::None, false, -1), {}};
    if (turnOn) shown.view = model.RetrActiveBoxClick(S::ActiveBox, true, shown.view.selected);
    shown.entries = model.Retr.Entries();
    return shown;
}

Shown SecondGeneration(const Bytes& word, bool turnOn) {
    auto device = MakeLuvo2Device(0x070000, {20});
    return ListOf<TLuvo2SetupModel>(*device, word, turnOn);
}

Shown FourChannel(const Bytes& word, bool turnOn) {
    ActorDeviceSpec spec;
    spec.id = 0x1C0010;
    spec.classType = ectQuvex;
    spec.fwVer = 520;
    spec.config = Bytes(16, 0);
    spec.channels = {{67, 0x80, 0, 0, 0, 0, 0, 0}, {83, 0x80, 0, 0, 0, 0, 0, 0, 0}};
    auto device = MakeActorDevice<TTOLKElementQuvex>(spec);
    device->FWVer = spec.fwVer;
    return ListOf<TQuvexSetupModel>(*device, word, turnOn);
}

TEST(RegliRepeaterLists, AValueNoEntryCarriesFollowsEachDialogsOwnRule) {
    LoadEnglishWith("");
    const std::string third = "145/" + LngText(nullptr, "RetrSens/Retr3");
    struct Case {
        const char* what;
        Bytes word;  // base bytes 29-31
        bool turnOn;
        bool active;
        size_t entries;
        std::string secondGeneration;  // the selected entry's text
        std::string fourChannel;
    };
    const Case cases[] = {
        {"off, a value of no entry", {0x40, 0x12, 0x34}, false, false, 2, third, "??01234??"},
        {"on, a value of no entry", {0x42, 0x12, 0x35}, false, true, kFilled + 1, third, "??21235??"},
        // On: bits 17-16 become 10, which a list entry carries; the filled list drops the stray.
        {"off, then switched on", {0x40, 0x12, 0x34}, true, true, kFilled, third, third},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool four : {false, true}) {
            SCOPED_TRACE(four ? "four-channel" : "second generation");
            const Shown shown = four ? FourChannel(c.word, c.turnOn) : SecondGeneration(c.word, c.turnOn);
            EXPECT_EQ(shown.view.active, c.active);
            EXPECT_EQ(shown.view.listEnabled, c.active);
            EXPECT_EQ(shown.entries.size(), c.entries);
            if (!c.turnOn) {
                EXPECT_EQ(shown.view.selected, 1) << "put in at the second position";
            }
            EXPECT_EQ(shown.Selected(), four ? c.fourChannel : c.secondGeneration);
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
