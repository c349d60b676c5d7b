#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"
#include "core/model/unread_change.h"
#include "core/setup/retr_choice.h"
#include "tests/core/setup/sens_test_device.h"

// A change made in a device's setup before anything of the device was read is held back; the
// read that comes later lays it over the device's own bytes setting by setting, where the
// device's class says its settings lie. The rig makes a change once on a found device never read
// (the program's bytes), lets the read bring the device's own bytes, which hold a value other than
// the program's in every setting, and compares what the read leaves with the same change made on
// an element holding the device's bytes as read from it: the settings the change changed are the
// user's, every other the device's, whatever map the class gives.

inline std::string HexOf(const std::vector<uint8_t>& bytes) { return BytesToHexAnsiAll(bytes, " "); }

// A device's images: the base memory, the configuration memory and each channel's configuration.
struct TDeviceImages {
    std::vector<uint8_t> base;
    std::vector<uint8_t> config;
    std::vector<std::vector<uint8_t>> channels;
    bool operator==(const TDeviceImages&) const = default;
};

inline void PrintTo(const TDeviceImages& images, std::ostream* os) {
    *os << "\n  base: " << HexOf(images.base) << "\n  config: " << HexOf(images.config);
    for (size_t i = 0; i < images.channels.size(); ++i) *os << "\n  channel " << i << ": " << HexOf(images.channels[i]);
}

inline TDeviceImages ImagesOf(const TTOLKElement& e) {
    TDeviceImages images{e.MemBase.Mem, e.MemConfig.Mem, {}};
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next()) images.channels.push_back(o->MemConfig);
    return images;
}

// The element takes the images in (firmware parameters as its base memory gives them).
inline void HoldImages(TTOLKElement& e, const TDeviceImages& images) {
    const auto take = [](TTOLKMem& mem, const std::vector<uint8_t>& bytes) {
        mem.Mem = bytes;
        mem.Length = static_cast<int32_t>(bytes.size());
    };
    take(e.MemBase, images.base);
    take(e.MemConfig, images.config);
    size_t i = 0;
    for (TTOLKObject* o = e.Objects.get(); o && i < images.channels.size(); o = o->Next(), ++i) {
        o->MemConfig = images.channels[i];
        if (!o->MemConfig.empty()) o->ObjType = o->MemConfig[0];
    }
    e.GetFWParams(true);
}

// A found device taken into the project before anything of it was read: each memory and each
// channel's configuration waits for its read.
inline void MarkNeverRead(TTOLKElement& e) {
    e.Platny = true;
    e.ArrayIdent = laReal;
    for (int32_t id = kMemBase; id < kMemDiagLog; ++id) {
        if (TTOLKMem* mem = e.GetMemP(id)) {
            mem->ReadDate = 0;
            mem->State = msPresent;
        }
    }
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        o->ConfigTaken = false;
        o->MemConfigState = msPresent;
    }
}

// Everything the device holds was read from it.
inline void MarkRead(TTOLKElement& e) {
    e.Platny = true;
    e.ArrayIdent = laReal;
    for (int32_t id = kMemBase; id < kMemDiagLog; ++id) {
        TTOLKMem* mem = e.GetMemP(id);
        if (!mem || mem->Mem.empty()) continue;
        mem->State = msRead;
        mem->ReadDate = 45000.5;
    }
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) {
        o->MemConfigState = msRead;
        o->ConfigTaken = true;
    }
}

// One edit of a setup, made on the element given as the dialog makes it, and its OK.
struct TSetupEdit {
    std::string what;
    std::function<void(TTOLKElement&)> make;
    // What the device holds for the setting the edit sets, where the common device image holds
    // the edit's own value (a switch has two values: the program's and the device's).
    std::function<void(TTOLKElement&)> deviceHolds = nullptr;
};

// A click on the repeater box or list of a setup page, the list filled with every entry; the
// entry is named by its value. `target` is the setup shadow or a value of bytes 29-31 a page keeps.
template <class Target>
void ClickRetrEntry(Target& target, TRetrChoice::Sender sender, bool checked, int32_t entryValue) {
    TRetrChoice choice;
    choice.Init("factory");
    choice.FillAll();
    int32_t index = -1;
    for (size_t i = 0; i < choice.Entries().size(); ++i)
        if (choice.Entries()[i].value == entryValue) index = static_cast<int32_t>(i);
    choice.Click(target, sender, checked, index);
}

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

// Base bytes 27 and 29-31 in the actors' device page's own form (visible, manual programming
// and control not allowed, the repeater off, group 8 with the first repeater). The page writes
// every option in that form whenever it writes one: a lay-over keeps the device's other options as
// their bytes are, so the program's images of a property test hold them in that form.
inline void PageFormDeviceOptions(std::vector<uint8_t>& base) {
    base[27] = 0x4A;
    base[29] = 0x82;
    base[30] = 0x01;
    base[31] = 0x01;
}

// The program's images of a device type of the registry changed for a test: another variant of
// the type, a channel of another kind.
using TImagesVariant = std::function<void(TTOLKElement&)>;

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

// A device of the type `id` as the registry's row makes it (`variant` changes it first).
inline std::unique_ptr<TTOLKElement> RegistryDevice(int32_t id, const TImagesVariant& variant = {}, uint32_t word = 0) {
    std::unique_ptr<TTOLKElement> e = TTOLKInitElement::NewElement(id, word);
    if (!e) return e;
    if (variant) variant(*e);
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->GetFWParams(true);
    return e;
}

// Marked to be written, or changed without a mark (a setup that records a setting of the
// project's only): the read meets the change.
inline bool ChangedBeforeRead(int32_t state, const std::vector<uint8_t>& base, const std::vector<uint8_t>& now) {
    return (state & msChangePending) != 0 || (!base.empty() && base != now);
}

// What the lay-over used to make: every bit the change changed the change's, every other the
// device's, so that a number became one neither chose.
inline std::vector<uint8_t> BitByBit(const std::vector<uint8_t>& device, const std::vector<uint8_t>& base,
                                     const std::vector<uint8_t>& made) {
    std::vector<uint8_t> laid = device;
    for (size_t i = 0; i < laid.size() && i < base.size() && i < made.size(); ++i) {
        const auto changed = static_cast<uint8_t>(base[i] ^ made[i]);
        laid[i] = static_cast<uint8_t>((laid[i] & ~changed) | (made[i] & changed));
    }
    return laid;
}

// What the read of a memory or a channel's configuration does with a change made on it before:
// the session kernel holds the change aside (`bytes` the change's, `state` as the setup left it),
// takes the device's bytes (`own`) in and lays the change over them through the class's setting
// map (`settings`, asked once the device's bytes are in). `bytes` ends as the read leaves them.
struct TReadMeeting {
    bool changed = false;        // the change reached these bytes
    bool heldBack = false;       // changed, and the read cannot meet it
    bool waited = false;         // met, but the class could not lay it: it waits, unwritten
    std::vector<uint8_t> base;   // the bytes the change was made on
    std::vector<uint8_t> made;   // the bytes the change made
};

// With `mayWait`, a change the class cannot lay may wait (a minimum laid above the device's own
// maximum); else that fails.
template <class Settings>
TReadMeeting MeetAsRead(TUnreadChange& change, std::vector<uint8_t>& bytes, int32_t state,
                        const std::vector<uint8_t>& own, const Settings& settings, bool mayWait = false) {
    TReadMeeting m{ChangedBeforeRead(state, change.base, bytes), false, false, change.base, bytes};
    if (HoldAsideForRead(change, bytes, state)) {
        bytes = own;
        m.waited = MeetUnreadChange(change, bytes, settings()) == TUnreadMeeting::GivenUp;
        EXPECT_TRUE(mayWait || !m.waited) << "the class names no setting for a bit the change changed";
    } else if (m.changed) {
        ADD_FAILURE() << "the change was not held back";
        m.heldBack = true;
    } else {
        bytes = own;
    }
    return m;
}

// The images of a device never read after the read met its changes with the device's own images.
// With `waited`, a change may wait instead of being laid, and `waited` says whether one did.
// With `channelsFirst`, the channels' configurations are met before the memories (a device whose
// channels the read brings before its memories).
inline TDeviceImages LaidOverDevice(TTOLKElement& e, const TDeviceImages& device, bool* waited = nullptr,
                                    bool channelsFirst = false) {
    const auto met = [waited](const TReadMeeting& m) {
        if (waited) *waited = *waited || m.waited;
    };
    const auto memory = [&e, &met, waited](int32_t id, TTOLKMem& mem, const std::vector<uint8_t>& own) {
        SCOPED_TRACE(MemDebugName(id));
        met(MeetAsRead(mem.Unread, mem.Mem, mem.State, own,
                       [&] { return SettingsOfMemory(e, id, mem.Unread, mem.Mem); }, waited != nullptr));
        return mem.Mem;
    };
    TDeviceImages laid;
    const auto channels = [&] {
        size_t i = 0;
        for (TTOLKObject* o = e.Objects.get(); o; o = o->Next(), ++i) {
            SCOPED_TRACE("channel " + std::to_string(i));
            const std::vector<uint8_t> own = i < device.channels.size() ? device.channels[i] : o->MemConfig;
            met(MeetAsRead(o->ConfigUnread, o->MemConfig, o->MemConfigState, own, [o] { return SettingsOfConfig(*o); },
                           waited != nullptr));
            laid.channels.push_back(o->MemConfig);
        }
    };
    if (channelsFirst) channels();
    laid.base = memory(kMemBase, e.MemBase, device.base);
    laid.config = memory(kMemConfig, e.MemConfig, device.config);
    if (!channelsFirst) channels();
    return laid;
}

struct SettingMapRig {
    // The device as the program holds it before any read, and what the device itself holds.
    std::function<std::unique_ptr<TTOLKElement>()> programs;
    std::function<void(TTOLKElement&)> devices;
    // Memories laid over setting by setting; the others a change must leave alone.
    std::vector<int32_t> memories = {kMemBase, kMemConfig, kMemScene, kMemLowBat, kMemType6, kMemServis};
    // The read meets the channels' configurations before the memories (a device whose channels
    // it brings first), where the memories' settings take their meaning from the channels.
    bool channelsFirst = false;

    // A device of the type `id` of the registry (`variant` changes the row's images first),
    // holding the row's images until Holds says what it holds.
    static SettingMapRig OfType(int32_t id, TImagesVariant variant = {}) {
        return {[id, variant = std::move(variant)] { return RegistryDevice(id, variant); }, nullptr};
    }
    SettingMapRig& Holds(TDeviceImages own) {
        devices = [own = std::move(own)](TTOLKElement& e) { HoldImages(e, own); };
        return *this;
    }

    // The device as found, nothing of it read; the bytes a setup's change is made on kept as a
    // setup's opening keeps them (a dialog opened through the registry keeps them itself).
    std::unique_ptr<TTOLKElement> NeverRead(bool keepBases = true) const {
        std::unique_ptr<TTOLKElement> e = programs();
        if (!e) return e;
        MarkNeverRead(*e);
        if (keepBases) KeepUnreadBases(*e);
        return e;
    }
    // The device holding its own bytes, read from it.
    std::unique_ptr<TTOLKElement> Holding(const TSetupEdit* edit = nullptr) const {
        std::unique_ptr<TTOLKElement> e = programs();
        if (!e) return e;
        if (devices) devices(*e);
        MarkRead(*e);
        if (edit && edit->deviceHolds) edit->deviceHolds(*e);
        return e;
    }

    static const TTOLKObject* ObjectOf(const TTOLKElement& e, int32_t index) {
        for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
            if (o->Index == index) return o;
        return nullptr;
    }

    // Checks each edit: made on the device never read, it changes the program's bytes; made on the
    // device's, it changes them; and the read lays the first over the device's bytes as the second.
    // Answers whether the old lay-over bit by bit gets some edit wrong.
    bool Check(const std::vector<TSetupEdit>& edits) const {
        bool bitByBitWrong = false;
        for (const TSetupEdit& edit : edits) {
            SCOPED_TRACE(edit.what);
            const std::unique_ptr<TTOLKElement> program = NeverRead();
            std::unique_ptr<TTOLKElement> unread = NeverRead();
            const std::unique_ptr<TTOLKElement> device = Holding(&edit);
            std::unique_ptr<TTOLKElement> expected = Holding(&edit);
            if (!program || !unread || !device || !expected) {
                ADD_FAILURE() << "no device";
                return bitByBitWrong;
            }
            edit.make(*unread);
            edit.make(*expected);
            bool reached = false, madeSome = false, deviceDiffers = false;
            const auto meet = [&](TUnreadChange& change, std::vector<uint8_t>& bytes, int32_t state,
                                  const std::vector<uint8_t>& before, const std::vector<uint8_t>& own,
                                  const std::vector<uint8_t>& want, const auto& settings) {
                madeSome = madeSome || bytes != before;
                deviceDiffers = deviceDiffers || want != own;
                const TReadMeeting m = MeetAsRead(change, bytes, state, own, settings);
                reached = reached || m.changed;
                if (m.heldBack) return;
                EXPECT_EQ(HexOf(bytes), HexOf(want)) << (m.changed ? "" : "changed on the device's bytes only");
                if (m.changed && BitByBit(own, m.base, m.made) != want) bitByBitWrong = true;
            };
            const auto memoriesMet = [&] {
                for (const int32_t id : memories) {
                    SCOPED_TRACE(MemDebugName(id));
                    TTOLKMem* mem = unread->GetMemP(id);
                    const TTOLKMem* before = program->GetMemP(id);
                    const TTOLKMem* own = device->GetMemP(id);
                    const TTOLKMem* want = expected->GetMemP(id);
                    if (!mem || !before || !own || !want) continue;
                    meet(mem->Unread, mem->Mem, mem->State, before->Mem, own->Mem, want->Mem,
                         [&] { return SettingsOfMemory(*unread, id, mem->Unread, mem->Mem); });
                }
            };
            if (!channelsFirst) memoriesMet();
            for (TTOLKObject* o = unread->Objects.get(); o; o = o->Next()) {
                SCOPED_TRACE("object " + std::to_string(o->Index));
                const TTOLKObject* before = ObjectOf(*program, o->Index);
                const TTOLKObject* own = ObjectOf(*device, o->Index);
                const TTOLKObject* want = ObjectOf(*expected, o->Index);
                if (!before || !own || !want) continue;
                meet(o->ConfigUnread, o->MemConfig, o->MemConfigState, before->MemConfig, own->MemConfig,
                     want->MemConfig, [o] { return SettingsOfConfig(*o); });
            }
            if (channelsFirst) memoriesMet();
            EXPECT_TRUE(reached) << "the change reached no memory and no configuration";
            EXPECT_TRUE(madeSome) << "the edit changed nothing of the program's bytes";
            EXPECT_TRUE(deviceDiffers) << "the device already holds what the edit sets";
        }
        return bitByBitWrong;
    }
};

// Where an image's bits differ from another's.
inline std::vector<uint8_t> DiffBits(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<uint8_t> bits(std::max(a.size(), b.size()), 0);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<uint8_t>((i < a.size() ? a[i] : 0) ^ (i < b.size() ? b[i] : 0));
    return bits;
}

// Whether `bits` has a bit outside `within`.
inline bool BitsBeyond(const std::vector<uint8_t>& bits, const std::vector<uint8_t>& within) {
    for (size_t i = 0; i < bits.size(); ++i)
        if ((bits[i] & ~(i < within.size() ? within[i] : 0)) != 0) return true;
    return false;
}

// Whether the edit made on the device's bytes (`edited`) does not make what the change made: a bit
// the change changed stands otherwise, or the edit changes nothing of the device's bytes though the
// change changed them (a control the device's mode disables). The change cannot be had there.
inline bool MissesChange(const std::vector<uint8_t>& device, const std::vector<uint8_t>& edited,
                         const std::vector<uint8_t>& base, const std::vector<uint8_t>& made) {
    if (edited == device && base != made) return true;
    for (size_t i = 0; i < edited.size() && i < base.size() && i < made.size(); ++i)
        if (((base[i] ^ made[i]) & (edited[i] ^ made[i])) != 0) return true;
    return false;
}

// Whether the edit made on the device's bytes puts a pair the map keeps in order out of the
// order the device had it in (a low level typed above the device's own normal level).
inline bool BreaksOrder(const TSettingMap& map, const std::vector<uint8_t>& device, const std::vector<uint8_t>& edited) {
    for (const auto& [low, high] : map.Orders())
        if (low < device.size() && high < device.size() && low < edited.size() && high < edited.size() &&
            device[low] <= device[high] && edited[low] > edited[high])
            return true;
    return false;
}

// The images of a device, each one byte string: base, configuration, then each channel's.
inline std::vector<std::vector<uint8_t>*> ImageParts(TDeviceImages& images) {
    std::vector<std::vector<uint8_t>*> parts{&images.base, &images.config};
    for (std::vector<uint8_t>& channel : images.channels) parts.push_back(&channel);
    return parts;
}

// The same edit laid over many device images: the rig's own; each of `variants` (every mode,
// channel kind or input type the class has, as its table gives them); the program's images with
// one byte of the rig device's, and the rig device's with one byte of the program's (a number of
// several bytes differing from the program's in one byte only); and `randoms` images of random
// bytes (a fixed seed) where the program's, the device's and the edits' bytes differ. The one-byte
// and the random images are each made by `normalize` (the setup's OK without an edit) where the
// table gives it, so that each is an image the setup could have written. Each equals the edit
// made on the device's bytes (but for what `normalize` rewrites of itself), or waits where the
// edit made on the device's bytes changes bits the change did not (a setting the user did not
// change moves with it), sets a bit the change changed otherwise than the change (the setup binds
// the value by the device's other settings, or leaves it where the device's mode disables the
// control), puts a pair the map keeps in order out of the device's order, or gives a channel what
// it takes of another channel the device holds (a pair edited at its destination). A part the change
// left as it was is compared as well: where the edit made on the device's bytes changes it (a
// reaction a mode clears, one list written into every channel), the read lays that too, or the
// change waits. Answers how many images each edit was laid over and how many of those waited, for
// the table to see both roads taken.
struct TOverImages {
    int laid = 0;
    int waited = 0;
};

struct SettingMapProperty {
    const SettingMapRig& rig;
    std::vector<TDeviceImages> variants;
    int randoms = 200;
    std::function<void(TTOLKElement&)> normalize = nullptr;
    uint32_t seed = 0x5EED1234u;
    // Parts the change left are compared too (false only where a known fault of the class is
    // shown apart by a disabled test).
    bool comparesLeftParts = true;

    std::unique_ptr<TTOLKElement> HoldingImages(const TDeviceImages& images) const {
        std::unique_ptr<TTOLKElement> e = rig.programs();
        if (!e) return e;
        HoldImages(*e, images);
        MarkRead(*e);
        return e;
    }

    TDeviceImages ProgramImages() const {
        const std::unique_ptr<TTOLKElement> e = rig.NeverRead(false);
        return e ? ImagesOf(*e) : TDeviceImages{};
    }
    TDeviceImages RigDeviceImages() const {
        const std::unique_ptr<TTOLKElement> e = rig.Holding();
        return e ? ImagesOf(*e) : TDeviceImages{};
    }

    // The bytes random images vary: where the program's and the device's differ or an edit changes
    // either (the settings' bytes; never a channel's type byte).
    TDeviceImages Varied(const std::vector<TSetupEdit>& edits) const {
        TDeviceImages program = ProgramImages(), device = RigDeviceImages();
        TDeviceImages mask = program;
        auto add = [&mask](const TDeviceImages& a, const TDeviceImages& b) {
            TDeviceImages x = a, y = b;
            std::vector<std::vector<uint8_t>*> ms = ImageParts(mask), xs = ImageParts(x), ys = ImageParts(y);
            for (size_t i = 0; i < ms.size() && i < xs.size() && i < ys.size(); ++i) {
                const std::vector<uint8_t> bits = DiffBits(*xs[i], *ys[i]);
                for (size_t k = 0; k < ms[i]->size() && k < bits.size(); ++k)
                    if (bits[k] != 0) (*ms[i])[k] = 0xFF;
            }
        };
        for (std::vector<uint8_t>* part : ImageParts(mask)) std::fill(part->begin(), part->end(), uint8_t{0});
        add(program, device);
        for (const TSetupEdit& edit : edits) {
            std::unique_ptr<TTOLKElement> p = rig.NeverRead(false), d = rig.Holding();
            if (!p || !d) continue;
            edit.make(*p);
            edit.make(*d);
            add(program, ImagesOf(*p));
            add(device, ImagesOf(*d));
        }
        for (std::vector<uint8_t>& channel : mask.channels)
            if (!channel.empty()) channel[0] = 0;
        return mask;
    }

    // The image as the setup writes it (where the table gives its OK).
    TDeviceImages Normalized(TDeviceImages image) const {
        if (!normalize) return image;
        std::unique_ptr<TTOLKElement> e = HoldingImages(image);
        if (!e) return image;
        normalize(*e);
        return ImagesOf(*e);
    }

    std::vector<TDeviceImages> Images(const std::vector<TSetupEdit>& edits) const {
        std::vector<TDeviceImages> images{RigDeviceImages()};
        images.insert(images.end(), variants.begin(), variants.end());
        const TDeviceImages program = ProgramImages(), device = RigDeviceImages();
        const auto oneByte = [this, &images](const TDeviceImages& into, const TDeviceImages& from) {
            TDeviceImages a = into, b = from;
            std::vector<std::vector<uint8_t>*> as = ImageParts(a), bs = ImageParts(b);
            for (size_t i = 0; i < as.size() && i < bs.size(); ++i)
                for (size_t k = 0; k < as[i]->size() && k < bs[i]->size(); ++k) {
                    if ((*as[i])[k] == (*bs[i])[k]) continue;
                    TDeviceImages one = into;
                    (*ImageParts(one)[i])[k] = (*bs[i])[k];
                    // A byte the setup never leaves as it is (a program's zero where the setup
                    // writes a form) is written as the setup writes it, like a random image's.
                    images.push_back(Normalized(std::move(one)));
                }
        };
        oneByte(program, device);
        oneByte(device, program);
        TDeviceImages mask = Varied(edits);
        std::mt19937 random(seed);
        for (int n = 0; n < randoms; ++n) {
            TDeviceImages image = device;
            std::vector<std::vector<uint8_t>*> parts = ImageParts(image), masks = ImageParts(mask);
            for (size_t i = 0; i < parts.size() && i < masks.size(); ++i)
                for (size_t k = 0; k < parts[i]->size() && k < masks[i]->size(); ++k)
                    if ((*masks[i])[k] != 0) (*parts[i])[k] = static_cast<uint8_t>(random());
            images.push_back(Normalized(std::move(image)));
        }
        return images;
    }

    static constexpr size_t kNoPart = static_cast<size_t>(-1);

    // Whether the laid bytes of one part of the images (`part`: base 0, configuration 1, channel
    // 2 + n) differ from the edit made on the device's bytes only by what the setup's OK rewrites
    // of itself (a mode byte the device holds in a form the setup never writes): the device's own
    // setting the user did not change stays as the device holds it.
    bool SameButForOk(const TDeviceImages& own, size_t part, const std::vector<uint8_t>& laid,
                      const std::vector<uint8_t>& want) const {
        if (!normalize || part == kNoPart) return false;
        TDeviceImages images = own;
        std::vector<std::vector<uint8_t>*> parts = ImageParts(images);
        if (part >= parts.size()) return false;
        *parts[part] = laid;
        std::unique_ptr<TTOLKElement> e = HoldingImages(images);
        if (!e) return false;
        normalize(*e);
        TDeviceImages after = ImagesOf(*e);
        return *ImageParts(after)[part] == want;
    }

    // Whether a channel's part (2 + n) of the edit made on the device's bytes takes something of
    // another channel the device holds (an input's dialog reads a pair at its destination, the
    // next input, and writes the source from it): laid over the channel's own bytes, the change
    // cannot know it there, and may wait.
    bool ReadsOtherChannels(const TSetupEdit& edit, const TDeviceImages& images, size_t part) const {
        if (part == kNoPart || part < 2) return false;
        const auto editedPart = [&](const TDeviceImages& own) {
            std::unique_ptr<TTOLKElement> e = HoldingImages(own);
            if (!e) return std::vector<uint8_t>{};
            edit.make(*e);
            TDeviceImages after = ImagesOf(*e);
            const std::vector<std::vector<uint8_t>*> parts = ImageParts(after);
            return part < parts.size() ? *parts[part] : std::vector<uint8_t>{};
        };
        const std::vector<uint8_t> want = editedPart(images);
        TDeviceImages other = images;
        const std::vector<std::vector<uint8_t>*> parts = ImageParts(other);
        for (size_t i = 2; i < parts.size(); ++i) {
            if (i == part) continue;
            // Never a channel's type byte: each bit of each setting byte of the other channel.
            for (size_t k = 1; k < parts[i]->size(); ++k)
                for (int bit = 0; bit < 8; ++bit) {
                    (*parts[i])[k] = static_cast<uint8_t>((*parts[i])[k] ^ (1u << bit));
                    const bool differs = editedPart(other) != want;
                    (*parts[i])[k] = static_cast<uint8_t>((*parts[i])[k] ^ (1u << bit));
                    if (differs) return true;
                }
        }
        return false;
    }

    // One edit over one device image; false where it failed (the failure is reported).
    bool LayOver(const TSetupEdit& edit, const TDeviceImages& images, TOverImages& tally) const {
        std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
        const std::unique_ptr<TTOLKElement> program = rig.NeverRead();
        std::unique_ptr<TTOLKElement> expected = HoldingImages(images);
        const std::unique_ptr<TTOLKElement> device = HoldingImages(images);
        if (!unread || !program || !expected || !device) return false;
        edit.make(*unread);
        edit.make(*expected);
        // The edit made on the device's bytes changes a part the change left as it was (the other
        // input of a pair the device holds): a lay-over sets only what the change changed, so it
        // cannot make that edit, and the change may wait.
        bool beyondChange = false;
        {
            TDeviceImages before = ImagesOf(*program), after = ImagesOf(*unread), own = ImagesOf(*device),
                          edited = ImagesOf(*expected);
            const auto b = ImageParts(before), a = ImageParts(after), o = ImageParts(own), e = ImageParts(edited);
            for (size_t i = 0; i < b.size() && i < a.size() && i < o.size() && i < e.size(); ++i)
                if (*b[i] == *a[i] && *o[i] != *e[i]) beyondChange = true;
        }
        bool ok = true, waited = false, reached = false;
        // Parts the change left as they were (or reached without changing a byte) whose device bytes
        // the edit made on them changes (a side effect of the setting the user changed, landing on
        // the program's own value): right only where the change waits and the read says so. An
        // edit that changes no byte of the program's images is no change of the user's (a list
        // set to the item it shows, a preset loaded where the program held it): the device's
        // bytes stand there.
        std::string leftAlone;
        const auto meet = [&](const char* what, size_t part, TUnreadChange& change, std::vector<uint8_t>& bytes,
                              int32_t state, const std::vector<uint8_t>& own, const std::vector<uint8_t>& want,
                              const auto& settings) {
            const TReadMeeting m = MeetAsRead(change, bytes, state, own, settings, true);
            if (m.heldBack) {
                ok = false;
                return;
            }
            reached = reached || (m.changed && m.base != m.made);
            if (!m.waited && (!m.changed || m.base == m.made)) {
                if (bytes != want && !SameButForOk(images, part, bytes, want))
                    leftAlone += std::string("\n  ") + what + ": device " + HexOf(own) + "\n    laid   " + HexOf(bytes) +
                                 "\n    edited " + HexOf(want);
                return;
            }
            if (m.waited) {
                waited = true;
                // The edit made on the device's bytes moves a bit the change left, gives a bit the
                // change changed another value than the change (the setup binds it by the device's
                // other settings), or breaks a pair's order: the change's bytes cannot say it.
                const std::vector<uint8_t> changed = DiffBits(m.base, m.made);
                if (!beyondChange && !BitsBeyond(DiffBits(own, want), changed) &&
                    !MissesChange(own, want, m.base, m.made) && !BreaksOrder(settings(), own, want) &&
                    !ReadsOtherChannels(edit, images, part)) {
                    ADD_FAILURE() << what << ": the change waits, though made on the device's bytes it changes only "
                                  << "what it changed, as the change did\n  device " << HexOf(own) << "\n  edited " << HexOf(want)
                                  << "\n  change " << HexOf(m.base) << " -> " << HexOf(m.made);
                    ok = false;
                }
                return;
            }
            if (bytes != want && !SameButForOk(images, part, bytes, want)) {
                ADD_FAILURE() << what << ": laid over the device's bytes\n  device " << HexOf(own) << "\n  laid   "
                              << HexOf(bytes) << "\n  edited " << HexOf(want) << "\n  change " << HexOf(m.base)
                              << " -> " << HexOf(m.made);
                ok = false;
            }
        };
        const auto memoriesMet = [&] {
            for (const int32_t id : rig.memories) {
                TTOLKMem* mem = unread->GetMemP(id);
                const TTOLKMem* own = device->GetMemP(id);
                const TTOLKMem* want = expected->GetMemP(id);
                if (!mem || !own || !want) continue;
                const size_t part = id == kMemBase ? 0 : id == kMemConfig ? 1 : kNoPart;
                meet(MemDebugName(id).c_str(), part, mem->Unread, mem->Mem, mem->State, own->Mem, want->Mem,
                     [&] { return SettingsOfMemory(*unread, id, mem->Unread, mem->Mem); });
            }
        };
        if (!rig.channelsFirst) memoriesMet();
        size_t position = 0;
        for (TTOLKObject* o = unread->Objects.get(); o; o = o->Next(), ++position) {
            const TTOLKObject* own = SettingMapRig::ObjectOf(*device, o->Index);
            const TTOLKObject* want = SettingMapRig::ObjectOf(*expected, o->Index);
            if (!own || !want) continue;
            const std::string what = "channel " + std::to_string(o->Index);
            meet(what.c_str(), 2 + position, o->ConfigUnread, o->MemConfig, o->MemConfigState, own->MemConfig, want->MemConfig,
                 [o] { return SettingsOfConfig(*o); });
        }
        if (rig.channelsFirst) memoriesMet();
        if (comparesLeftParts && reached && !leftAlone.empty() && !waited) {
            ADD_FAILURE() << "made on the device's bytes the edit changes what the change left, and nothing waits:"
                          << leftAlone;
            ok = false;
        }
        (waited ? tally.waited : tally.laid)++;
        return ok;
    }

    // Stops an edit at its first failing image, so that one fault is told once.
    std::vector<TOverImages> Check(const std::vector<TSetupEdit>& edits) const {
        const std::vector<TDeviceImages> images = Images(edits);
        std::vector<TOverImages> tallies;
        for (const TSetupEdit& edit : edits) {
            SCOPED_TRACE(edit.what);
            TOverImages tally;
            for (size_t i = 0; i < images.size(); ++i) {
                SCOPED_TRACE("device image " + std::to_string(i) + ::testing::PrintToString(images[i]));
                if (!LayOver(edit, images[i], tally)) break;
            }
            tallies.push_back(tally);
        }
        return tallies;
    }
};

// One edit made on the device never read and laid over the device's images `own` as the read
// lays it: the images the read leaves, or nothing where the change waits.
inline std::optional<TDeviceImages> LaidOverImages(const SettingMapRig& rig, const TSetupEdit& edit,
                                                   const TDeviceImages& own) {
    const std::unique_ptr<TTOLKElement> unread = rig.NeverRead();
    if (!unread) return std::nullopt;
    edit.make(*unread);
    bool waited = false;
    TDeviceImages laid = LaidOverDevice(*unread, own, &waited, rig.channelsFirst);
    if (waited) return std::nullopt;
    return laid;
}

// The same edit made on a device holding the images `own`, read from it.
inline TDeviceImages EditedImages(const SettingMapRig& rig, const TSetupEdit& edit, const TDeviceImages& own) {
    const std::unique_ptr<TTOLKElement> e = SettingMapProperty{rig, {}}.HoldingImages(own);
    if (!e) return {};
    edit.make(*e);
    return ImagesOf(*e);
}

// Each edit laid over some image, not waiting over every one; but the edits named in `waiting`,
// which change a memory the class lays nothing of, and wait over every image.
inline void ExpectEachLaid(const std::vector<TSetupEdit>& edits, const std::vector<TOverImages>& tallies,
                           const std::vector<std::string>& waiting = {}) {
    ASSERT_EQ(tallies.size(), edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        const bool waits = std::find(waiting.begin(), waiting.end(), edits[i].what) != waiting.end();
        if (waits) EXPECT_EQ(tallies[i].laid, 0) << edits[i].what << ": laid over " << tallies[i].laid << " images";
        else EXPECT_GT(tallies[i].laid, 0) << edits[i].what << ": waited over all " << tallies[i].waited << " images";
    }
}

// The registry's rows for the test (the program's defaults of each device type).
class SettingMapRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TTOLKInitElement::ClearInitElements();
        AddBuiltInTextRows();
    }
    void TearDown() override { TTOLKInitElement::ClearInitElements(); }
};
