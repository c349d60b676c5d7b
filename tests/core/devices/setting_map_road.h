#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"
#include "core/model/unread_change.h"
#include "tests/core/setup/sens_test_device.h"

// The road of a setup's change made on a device whose settings were never read: the setup
// changes the program's images (its registry row's), the device's own images come later and the
// change is laid over them as the session kernel lays it (each memory and each channel's
// configuration through the device class's setting map). What comes of it must be what the same
// change makes on an element that holds the device's images: every setting the change changed is
// the user's, every other the device's.

// A device's images: the base memory, the configuration memory and each channel's configuration.
struct TDeviceImages {
    std::vector<uint8_t> base;
    std::vector<uint8_t> config;
    std::vector<std::vector<uint8_t>> channels;
    bool operator==(const TDeviceImages&) const = default;
};

inline void PrintBytes(std::ostream& os, const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < bytes.size(); ++i)
        os << (i ? " " : "") << digits[bytes[i] >> 4] << digits[bytes[i] & 15];
}

inline void PrintTo(const TDeviceImages& images, std::ostream* os) {
    *os << "\n  base: ";
    PrintBytes(*os, images.base);
    *os << "\n  config: ";
    PrintBytes(*os, images.config);
    for (size_t i = 0; i < images.channels.size(); ++i) {
        *os << "\n  channel " << i << ": ";
        PrintBytes(*os, images.channels[i]);
    }
}

inline TDeviceImages ImagesOf(const TTOLKElement& e) {
    TDeviceImages images{e.MemBase.Mem, e.MemConfig.Mem, {}};
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next()) images.channels.push_back(o->MemConfig);
    return images;
}

// One edit of a setup: made on the element given, as the dialog makes it, and OK.
struct TSetupEdit {
    std::string what;
    std::function<void(TTOLKElement&)> make;
};

// The device options of the actors' device page, each set to a value the device of
// OwnDeviceOptions does not hold. `edit`(what, op) makes the edit of a setup model that has the page.
template <class Model, class MakeEdit>
std::vector<TSetupEdit> DevicePageEdits(MakeEdit edit) {
    return {
        edit("visibility", [](Model& m) { m.Page.SearchItem = 2; m.Page.ConfigClick(); }),
        edit("manual programming allowed", [](Model& m) { m.Page.ManProg = true; m.Page.ConfigClick(); }),
        edit("manual control allowed", [](Model& m) { m.Page.ManControl = true; m.Page.ConfigClick(); }),
        edit("repeater switched on", [](Model& m) { m.Page.RetrActive = true; m.Page.RetrChange(); }),
        edit("repeater group and choice",
             [](Model& m) {
                 m.Page.RetrAuto = false;
                 m.Page.RetrAutoBoxClick();
                 m.Page.RetrGroup = 500;
                 m.Page.Repeater = 2;
                 m.Page.RetrChange();
             }),
    };
}

// Base bytes 27 and 29-31 of a device: invisible (index 1), manual programming and control not
// allowed, the repeater off, group 130 with the second repeater.
inline void OwnDeviceOptions(std::vector<uint8_t>& base) {
    base[27] = 0x8A;
    base[29] = 0x82;
    base[30] = 0x10;
    base[31] = 0x4A;
}

// A found device of the type `id` as the program makes it, its settings never read: its images are
// the registry row's (`variant` changes them first: another variant of the type, a channel of
// another kind). The bytes a setup's change will be made on are kept by the setup's opening
// (KeepUnreadBases); `keepBases` does it here for a setup model opened without the dialog registry.
using TImagesVariant = std::function<void(TTOLKElement&)>;
inline std::unique_ptr<TTOLKElement> NeverReadDevice(int32_t id, uint32_t word, const TImagesVariant& variant,
                                                     bool keepBases) {
    std::unique_ptr<TTOLKElement> e = TTOLKInitElement::NewElement(id, word);
    if (!e) return e;
    if (variant) variant(*e);
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    for (int32_t mem = kMemBase; mem < kMemDiagLog; ++mem) {
        if (TTOLKMem* m = e->GetMemP(mem)) {
            m->State = msPresent;
            m->ReadDate = 0;
        }
    }
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) {
        o->MemConfigState = msPresent;
        o->ConfigTaken = false;
    }
    e->GetFWParams(true);
    if (keepBases) KeepUnreadBases(*e);
    return e;
}

// The program's images a test builds on, whatever factory values the registry's rows come to give:
// the device options of base bytes 27, 29-31 and 39 unset, each channel's configuration as given
// (where given), and, with `clearConfig`, a configuration memory of zeros.
inline TImagesVariant ProgramImages(std::vector<std::vector<uint8_t>> channels, bool clearConfig = false,
                                    TImagesVariant more = {}) {
    return [channels = std::move(channels), clearConfig, more = std::move(more)](TTOLKElement& e) {
        for (const size_t at : {27u, 29u, 30u, 31u, 39u})
            if (at < e.MemBase.Mem.size()) e.MemBase.Mem[at] = 0;
        if (clearConfig) std::fill(e.MemConfig.Mem.begin(), e.MemConfig.Mem.end(), uint8_t{0});
        size_t i = 0;
        for (TTOLKObject* o = e.Objects.get(); o && i < channels.size(); o = o->Next(), ++i) {
            if (channels[i].empty()) continue;
            o->MemConfig = channels[i];
            o->ObjType = channels[i][0];
        }
        if (more) more(e);
    };
}

// The same type holding the device's images, read from it.
inline std::unique_ptr<TTOLKElement> DeviceHolding(int32_t id, const TDeviceImages& images, uint32_t word = 0) {
    std::unique_ptr<TTOLKElement> e = TTOLKInitElement::NewElement(id, word);
    if (!e) return e;
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    const auto take = [](TTOLKMem& mem, const std::vector<uint8_t>& bytes) {
        mem.Mem = bytes;
        mem.Length = static_cast<int32_t>(bytes.size());
        mem.State = msRead;
        mem.ReadDate = 45000.5;
    };
    take(e->MemBase, images.base);
    take(e->MemConfig, images.config);
    size_t i = 0;
    for (TTOLKObject* o = e->Objects.get(); o && i < images.channels.size(); o = o->Next(), ++i) {
        o->MemConfig = images.channels[i];
        o->MemConfigState = msRead;
        o->ConfigTaken = true;
    }
    e->GetFWParams(true);
    return e;
}

// The memory's bytes after the change met the device's own, as the session kernel meets them.
inline std::vector<uint8_t> MeetMemory(const TTOLKElement& e, int32_t id, const TTOLKMem& mem,
                                       const std::vector<uint8_t>& device) {
    TUnreadChange change = mem.Unread;
    change.made = mem.Mem;
    std::vector<uint8_t> bytes = device;
    EXPECT_NE(MeetUnreadChange(change, bytes, SettingsOfMemory(e, id, change, bytes)), TUnreadMeeting::GivenUp)
        << "memory " << id << ": the change could not be laid setting by setting";
    return bytes;
}

// The images of a device never read after its change met the device's own images, as the session
// kernel meets them when the read finally comes.
inline TDeviceImages LaidOverDevice(TTOLKElement& e, const TDeviceImages& device) {
    TDeviceImages laid;
    laid.base = MeetMemory(e, kMemBase, e.MemBase, device.base);
    laid.config = MeetMemory(e, kMemConfig, e.MemConfig, device.config);
    size_t i = 0;
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next(), ++i) {
        const std::vector<uint8_t>& own = i < device.channels.size() ? device.channels[i] : o->MemConfig;
        TUnreadChange change = o->ConfigUnread;
        change.made = o->MemConfig;
        // The kernel takes the device's configuration into the object first.
        o->MemConfig = own;
        std::vector<uint8_t> bytes = own;
        EXPECT_NE(MeetUnreadChange(change, bytes, SettingsOfConfig(*o)), TUnreadMeeting::GivenUp)
            << "channel " << i << ": the change could not be laid setting by setting";
        laid.channels.push_back(bytes);
    }
    return laid;
}

// The registry's rows for the test (the program's defaults of each device type).
class SettingMapRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TTOLKInitElement::ClearInitElements();
        AddBuiltInTextRows();
    }
    void TearDown() override { TTOLKInitElement::ClearInitElements(); }

    using TVariant = TImagesVariant;
    using TEdit = TSetupEdit;

    // A device never read, its bases kept as a setup's opening keeps them.
    static std::unique_ptr<TTOLKElement> NeverRead(int32_t id, uint32_t word = 0, const TVariant& variant = {}) {
        return NeverReadDevice(id, word, variant, true);
    }
    static std::unique_ptr<TTOLKElement> Holding(int32_t id, const TDeviceImages& images) {
        return DeviceHolding(id, images);
    }
    static TDeviceImages LaidOver(TTOLKElement& e, const TDeviceImages& device) { return LaidOverDevice(e, device); }

    // Every edit made on a device never read and laid over `device` gives what it gives on an
    // element holding `device`; each edit changes something of both (else the row tests nothing).
    void ExpectEachLaidAsMadeOnTheDevice(int32_t id, const TDeviceImages& device, const std::vector<TEdit>& edits,
                                         const TVariant& variant = {}) {
        for (const TEdit& edit : edits) {
            SCOPED_TRACE(edit.what);
            std::unique_ptr<TTOLKElement> unread = NeverRead(id, 0, variant);
            ASSERT_NE(unread, nullptr);
            const TDeviceImages defaults = ImagesOf(*unread);
            edit.make(*unread);
            EXPECT_NE(ImagesOf(*unread), defaults) << "the edit changed nothing of the program's images";
            const TDeviceImages laid = LaidOver(*unread, device);

            std::unique_ptr<TTOLKElement> own = Holding(id, device);
            ASSERT_NE(own, nullptr);
            edit.make(*own);
            EXPECT_NE(ImagesOf(*own), device) << "the device already holds what the edit sets";
            EXPECT_EQ(laid, ImagesOf(*own));
        }
    }
};
