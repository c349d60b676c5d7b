#include "tests/simulation/sim_installation.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "core/app/init_element.h"
#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/transmitter_element.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/sim/lightreg/sim_luvo2_light.h"
#include "tests/sim/lightreg/sim_luvo_device.h"
#include "tests/sim/lightreg/sim_quvex_objects.h"
#include "tests/sim/lightreg/sim_quvex_pir.h"
#include "tests/sim/sim_analog_input.h"
#include "tests/sim/sim_dali_gateway.h"
#include "tests/sim/sim_datix.h"
#include "tests/sim/sim_fervo.h"
#include "tests/sim/sim_device_objects.h"
#include "tests/sim/sim_dimm_channels.h"
#include "tests/sim/sim_link_receiver.h"
#include "tests/sim/sim_shutter_drive.h"
#include "tests/sim/sim_push_button.h"
#include "tests/sim/sim_radio_device.h"

namespace {

constexpr int kMemories = 10;
// A device told to answer short does so for as long as the simulation runs.
constexpr int kAlwaysShort = 1 << 30;
// Records older than this are forgotten; "frames" looks back at most this far.
constexpr uint32_t kKeptRecordsMs = 60000;
constexpr uint32_t kTrimPeriodMs = 10000;
constexpr uint32_t kLongestDelayMs = 5000;
// The control byte's announce bit: a transmitter pressed in learning mode makes itself known.
constexpr uint8_t kLearnControl = 0x80;
// Output lines nobody took are forgotten beyond this many.
constexpr size_t kKeptEvents = 1000;
// A press of a push button: the press kind 1 with the buttons in the low nibble.
constexpr uint8_t kPressKind = 0x10;
// DALI gear behind a device with a DALI object when its line does not say.
constexpr int kDefaultDaliGear = 4;
// Base byte 27 as a device leaves the factory: manual control and manual programming allowed,
// visible permanently (the simulator's choice); each two-bit field 00 means "not set".
constexpr size_t kOptionsByte = 27;
constexpr uint8_t kFactoryOptions = 0x45;
constexpr uint8_t kOptionFields[] = {0x03, 0x0C, 0xC0};  // manual control, programming, visibility

// A registry row leaves the device options to the device: a field the row leaves not set gets
// its factory value, so that no simulated device answers Read all with an option it lacks.
void GiveFactoryOptions(std::vector<uint8_t>& base) {
    if (base.size() <= kOptionsByte) return;
    uint8_t& options = base[kOptionsByte];
    for (const uint8_t field : kOptionFields)
        if ((options & field) == 0) options |= kFactoryOptions & field;
}

std::string ClassName(uint8_t classType) {
    const std::string name = TTOLKInitElement::ElementClassTypeToStr(classType, false);
    return name.rfind("ect", 0) == 0 ? name.substr(3) : name;
}

std::string RouteText(const InstallationDevice& d) {
    if (d.reach == InstallationDevice::Reach::None) return "none";
    if (d.route.empty()) return "direct";
    std::string text;
    for (const int32_t hop : d.route) text += (text.empty() ? "" : ">") + SimIdText(hop);
    return text;
}

std::string Seconds(uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%03u", ms / 1000, ms % 1000);
    return text;
}

// The object memory (memory 2) as a device holds its objects' configurations: one size byte
// per object, then per object a record of that size, its length byte and configuration bytes.
// Each record of `image` whose configuration differs is written again in its place; when one
// does not fit, or the image does not hold the layout, the whole memory is laid out anew.
std::vector<uint8_t> ObjectMemoryImage(std::vector<uint8_t> image, const std::vector<SimDeviceObjects::Object>& objects) {
    const size_t n = objects.size();
    bool fits = image.size() >= n;
    for (size_t i = 0, pos = n; fits && i < n; pos += image[i], ++i)
        fits = image[i] >= objects[i].config.size() + 1 && pos + image[i] <= image.size();
    if (!fits) {
        image.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            image[i] = static_cast<uint8_t>(std::min<size_t>(objects[i].config.size() + 1, 255));
            image.resize(image.size() + image[i], 0);
        }
    }
    for (size_t i = 0, pos = n; i < n; pos += image[i], ++i) {
        const std::vector<uint8_t>& config = objects[i].config;
        const size_t k = std::min<size_t>(config.size(), image[i] - 1u);
        const auto at = image.begin() + static_cast<std::ptrdiff_t>(pos);
        if (at[0] == k && std::equal(config.begin(), config.begin() + static_cast<std::ptrdiff_t>(k), at + 1)) continue;
        at[0] = static_cast<uint8_t>(k);
        std::copy_n(config.begin(), k, at + 1);
    }
    return image;
}

// A presence and light sensor's objects (first or second generation, or four-channel) as such a
// device reports them, by index: the PIR (0), the light sensor (1) and regulators; the registry
// row types them all alike, so a read would find no regulator. Their states are what its state page shows: someone
// moving, 388 lx with its three side readings, each regulator in automatic mode holding 150 lx
// more than the one before. The device keeps them through commands; what a real one would do is
// its own affair (the simulator's choice).
void GiveLightRegulatorStates(std::vector<SimDeviceObjects::Object>& objects) {
    constexpr uint8_t kDaliController = 8;
    constexpr uint8_t kPir = 67;
    constexpr uint8_t kLight = 83;
    constexpr uint8_t kRegulator = 19;        // configurations of up to 14 bytes
    constexpr uint8_t kRegulatorLayout2 = 20;  // configurations of 22 or 23 bytes
    const auto f24 = [](std::vector<uint8_t>& into, double value) {
        const uint32_t f = FloatToFloat24(value);
        into.insert(into.end(), {static_cast<uint8_t>(f >> 16), static_cast<uint8_t>(f >> 8), static_cast<uint8_t>(f)});
    };
    // A regulator that nothing gives set-points (the four-channel device announces its own, the
    // first-layout row leaves them 0) regulates to 400 lx, and to 200 lx at its low level (light
    // codes 169 and 153; the simulator's choice); its state reports the normal set-point it
    // regulates to, as its configuration says.
    constexpr uint8_t kNormalLight = 169;
    constexpr uint8_t kLowLight = 153;
    for (size_t i = 0; i < objects.size(); ++i) {
        SimDeviceObjects::Object& object = objects[i];
        if (!object.config.empty() && (object.config[0] & 0x7F) == kDaliController) continue;
        uint8_t wanted = kNormalLight;
        if (!object.config.empty()) {
            const bool layout2 = object.config.size() >= 22;
            object.config[0] = i == 0 ? kPir : i == 1 ? kLight : layout2 ? kRegulatorLayout2 : kRegulator;
            // The set-points: bytes 5 (low) and 6 (normal) in the second layout, 3 and 4 in the first.
            const size_t low = layout2 ? 5 : 3;
            const size_t normal = low + 1;
            if (i >= 2 && object.config.size() > normal) {
                if (object.config[low] == 0 && object.config[normal] == 0) {
                    object.config[low] = kLowLight;
                    object.config[normal] = kNormalLight;
                }
                wanted = object.config[normal];
            }
        }
        std::vector<uint8_t> state;
        if (i == 0) {
            state = {0x08, 0x08, 10, 169, 0, 42};
        } else if (i == 1) {
            state = {0x70};
            f24(state, 388);
            state.push_back(0);
            for (const double side : {250.0, 300.0, 280.0}) f24(state, side);
        } else {
            state = {0x06, 120, 40, 0, 21, 0};
            f24(state, 150.0 * static_cast<double>(i - 1));
            state.insert(state.end(), {wanted, 0, 0});
        }
        object.state = std::move(state);
        object.keepsState = true;
    }
}

// A second-generation regulator with DALI output (feature DALIAC) drives its DALI gear through a
// controller behind its regulators, the object after them (index 6 on the rows that have one); the
// row types it like the rest, so the simulator gives it the controller's type and configuration:
// present and active, one DALI channel, active, power-on as the gear's own. Its configuration
// memory, a chain of records, starts with the DALI driver's record (length 0x20, type 4, the
// driver version 0x0605 that scans lamps, one DALI channel) when the row leaves it empty (the
// simulator's choices). The driver behind the controller, as behind every DALI object, gives it
// its lamp-error state bytes and answers the lamp-error scan.
void GiveLuvo2DaliController(TTOLKElement& element, SimRadioDevice& radio, std::vector<SimDeviceObjects::Object>& objects) {
    constexpr size_t kController = 6;
    constexpr size_t kDriverRecord = 0x20;
    element.GetFWParams(true);
    if (objects.size() <= kController || (Luvo2Features(&element, lf2DALIAC) & lf2DALIAC) == 0) return;
    objects[kController].config = {8, 0x80, 0x00, 0x00, 0xFF, 0xC1, 0x01, 0x01, 0x00, 0x00};
    const std::optional<SimMemory>& held = radio.memory.mems[kMemConfig];
    if (!held || held->bytes.size() <= kDriverRecord || held->bytes[0] != 0) return;
    std::vector<uint8_t> cfg = held->bytes;
    const std::vector<uint8_t> head{static_cast<uint8_t>(kDriverRecord), 0x04, 0x06, 0x05, 0x01};
    std::copy(head.begin(), head.end(), cfg.begin());
    radio.memory.Set(kMemConfig, std::move(cfg), held->blockCode);
}

// A device's DALI object: the first object whose configuration types it as the controller.
std::optional<uint8_t> DaliObjectIndex(const std::vector<SimDeviceObjects::Object>& objects) {
    constexpr uint8_t kDaliController = 8;
    for (size_t i = 0; i < objects.size(); ++i)
        if (!objects[i].config.empty() && (objects[i].config[0] & 0x7F) == kDaliController) return static_cast<uint8_t>(i);
    return std::nullopt;
}

// The driver and bus behind a DALI object: `count` gear, all but the last at A0, A1, ... and the
// last without a short address, each with a random address of its own, so that a search finds
// them all. The addressed gear are on group 0, that of the first DALI channel, and the lamp of
// the second has failed, so that a lamp-error scan has something to find. The driver keeps an
// address cache and runs macro commands (the simulator's choices).
std::unique_ptr<SimDaliGateway> MakeDaliGateway(uint8_t objectIndex, int count) {
    constexpr uint8_t kDriverFeatures = 0x03;
    constexpr uint8_t kNoAddress = 0xFF;
    auto gateway = std::make_unique<SimDaliGateway>();
    gateway->objectIndex = objectIndex;
    gateway->features = kDriverFeatures;
    for (int i = 0; i < count; ++i) {
        const uint8_t sa = i + 1 < count ? static_cast<uint8_t>(i) : kNoAddress;
        SimDaliGear gear = SimDaliGear::At(sa, 0x2A0000u + static_cast<uint32_t>(i) * 0x010203u);
        if (sa != kNoAddress) gear.live.groups = gear.saved.groups = 0x0001;
        gear.lampFailure = i == 1;
        gateway->bus.gear.push_back(gear);
    }
    return gateway;
}

// An older DALI gateway (families 0x28 and 0x38) has no DALI object: its driver sits behind the
// first channel (type 4), which stays a dimmer channel for state reads. Its configuration memory
// gets what the older DALI dialog reads when the registry row leaves it empty: version 0x0107 and
// each enabled channel on DALI group n (channel n + 1), and its gear are spread over those groups
// (the simulator's choices). The driver is the older one: no address cache, no macro commands.
bool IsOlderDaliGateway(const InstallationDevice& d, const std::vector<SimDeviceObjects::Object>& objects) {
    const int32_t family = (d.id >> 16) & 0xFF;
    return d.classType == ectDimm1 && (family == 0x28 || family == 0x38) && !objects.empty() &&
           !objects[0].config.empty() && (objects[0].config[0] & 0x7F) == 4;
}

std::vector<uint8_t> OlderDaliConfigMemory(std::vector<uint8_t> cfg, const std::vector<SimDeviceObjects::Object>& objects) {
    constexpr size_t kBytes = 16;
    constexpr uint16_t kVersion = 0x0107;
    if (cfg.size() < kBytes) cfg.resize(kBytes, 0);
    if (cfg[2] == 0 && cfg[3] == 0) {
        cfg[2] = kVersion >> 8;
        cfg[3] = kVersion & 0xFF;
    }
    for (size_t n = 0; n < 4 && n < objects.size(); ++n) {
        const std::vector<uint8_t>& oc = objects[n].config;
        if (oc.size() < 2 || !(oc[1] & 0x80) || cfg[9 + 2 * n] != 0) continue;
        cfg[8 + 2 * n] = 0xC0;
        cfg[9 + 2 * n] = static_cast<uint8_t>(0x80 + 2 * n);
    }
    return cfg;
}

std::unique_ptr<SimDaliGateway> MakeOlderDaliGateway(int count, int32_t fw2Ver, size_t channels) {
    auto gateway = MakeDaliGateway(0, count);
    gateway->features = 0;
    gateway->fw2Ver = fw2Ver;
    gateway->answersStateReads = false;
    for (size_t i = 0; i < gateway->bus.gear.size() && channels > 0; ++i) {
        SimDaliGear& g = gateway->bus.gear[i];
        g.live.groups = g.saved.groups = static_cast<uint16_t>(1u << (i % channels));
    }
    return gateway;
}

// The element the registry makes for a device of the file: of the rows that cover its ID,
// the first of the class the file names whose element comes out of that class.
std::unique_ptr<TTOLKElement> ElementFor(const InstallationDevice& d, std::string& error) {
    std::vector<uint32_t> words;
    std::set<std::string> classes;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get()) {
        if ((d.id & row->IDMask) != row->IDbits) continue;
        classes.insert(ClassName(row->ElementClassType));
        if (row->ElementClassType == d.classType) words.push_back(row->VarVerBuild);
    }
    // Made after the walk: a look-up may add a row to the list.
    for (const uint32_t word : words) {
        std::unique_ptr<TTOLKElement> element = TTOLKInitElement::NewElement(d.id, word);
        if (!element || element->ElementClassType != d.classType) continue;
        // A device of several IDs answers at the first of its block, where the program looks
        // for it: on another ID of the block it would be found and then never answer.
        if (element->ID != d.id) {
            error = "a " + ClassName(d.classType) + " takes " + std::to_string(element->IDNum) + " IDs from " +
                    SimIdText(element->ID) + ": give it that ID, not " + SimIdText(d.id);
            return nullptr;
        }
        return element;
    }
    const std::string id = SimIdText(d.id);
    if (classes.empty()) {
        error = "no built-in device type covers ID " + id;
    } else if (words.empty()) {
        std::string known;
        for (const std::string& c : classes) known += (known.empty() ? "" : " or ") + c;
        error = "ID " + id + " is a " + known + " in the device-type registry, not a " + ClassName(d.classType);
    } else {
        error = "the device-type registry makes no " + ClassName(d.classType) + " with ID " + id;
    }
    return nullptr;
}

// Floor-heating regulators: no built-in device-type row makes one, so a regulator of the file
// whose ID no row of that class covers gets the row the simulator brings (second generation),
// as a row file beside the program would give it.
void AddFervoRows(const InstallationPlan& plan) {
    for (const InstallationDevice& d : plan.devices) {
        if (d.classType != ectFervo) continue;
        bool covered = false;
        for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row && !covered; row = row->Dalsi.get())
            covered = row->ElementClassType == ectFervo && (d.id & row->IDMask) == row->IDbits;
        if (!covered) TTOLKInitElement::AddByStr(SimFervo::RowText(d.id, true));
    }
}

}  // namespace

struct SimInstallation::Port {
    std::unique_ptr<TransceiverLink> link;
    std::unique_ptr<AirTransceiver> radio;
};

struct SimInstallation::Device {
    InstallationDevice plan;
    std::unique_ptr<SimRadioDevice> radio;
    std::unique_ptr<SimDeviceObjects> objects;
    std::unique_ptr<SimPushButton> button;
    // The shutter channels of a shutter drive move by themselves on the simulation's clock.
    std::vector<std::unique_ptr<SimShutterDrive>> drives;
    // The service memories of an analog input transmitter's channels.
    std::vector<std::unique_ptr<SimAnalogInput>> analogInputs;
    // The DALI driver and bus of a device with a DALI object.
    std::unique_ptr<SimDaliGateway> dali;
    // The outputs of a relay, shutter drive or dimmer obeying the links in its link memory.
    std::unique_ptr<SimLinkReceiver> links;
    // A push button's buttons: the mask a press carries and the name the program shows.
    std::vector<std::pair<uint8_t, std::string>> buttons;
    // A serial data node's variables, templates and counters.
    std::unique_ptr<SimDatix> datix;
    bool silent = false;
    bool repeater = false;
};

std::unique_ptr<SimInstallation> SimInstallation::Create(const InstallationPlan& plan, const Options& options,
                                                         std::string& error) {
    std::unique_ptr<SimInstallation> installation(new SimInstallation());
    if (!installation->Build(plan, options, error)) return nullptr;
    return installation;
}

SimInstallation::~SimInstallation() {
    Stop();
    // Devices and ports leave the air before it goes.
    devices_.clear();
    ports_.clear();
}

bool SimInstallation::Build(const InstallationPlan& plan, const Options& options, std::string& error) {
    if (TTOLKInitElement::InitElementCount() == 0) {
        AddBuiltInTxRows();
        AddBuiltInTextRows();
    }
    AddFervoRows(plan);
    air_.SetDefaultRange(false);
    std::set<int32_t> repeaters;
    for (const InstallationDevice& d : plan.devices) repeaters.insert(d.route.begin(), d.route.end());
    for (const InstallationDevice& d : plan.devices) {
        std::string fault;
        const std::unique_ptr<TTOLKElement> element = ElementFor(d, fault);
        if (!element) {
            error = "line " + std::to_string(d.line) + ": " + fault;
            return false;
        }
        // A four-channel regulator announces its regulators and DALI controller itself.
        if (d.classType == ectQuvex) SimQuvexObjects::Grow(*element);
        GiveFactoryOptions(element->MemBase.Mem);
        auto device = std::make_unique<Device>();
        device->plan = d;
        device->silent = d.silent;
        if (d.IsPushButton()) {
            device->button = std::make_unique<SimPushButton>(air_, d.id);
            NameButtons(*device, *element);
        } else {
            auto radio = std::make_unique<SimRadioDevice>(d.id);
            radio->EnableSession(d.password);
            radio->EnableMemories();
            // A data node's configuration memory holds the records of its variables and templates
            // (the registry row leaves it empty), and its objects answer as a data node's.
            if (d.classType == ectDatix) {
                device->datix = std::make_unique<SimDatix>();
                device->datix->WriteConfigMemory(*element);
            }
            for (int32_t m = 0; m < kMemories; ++m) {
                const TTOLKMem* mem = element->GetMemP(m);
                if (!mem || mem->Mem.empty()) continue;
                const auto code = static_cast<uint8_t>(mem->DataSize >= 0 && mem->DataSize <= 7 ? mem->DataSize : 3);
                radio->memory.Set(m, mem->Mem, code);
            }
            const std::vector<uint8_t>& base = element->MemBase.Mem;
            std::copy_n(base.begin(), std::min(base.size(), radio->baseMemory.size()), radio->baseMemory.begin());
            device->objects = std::make_unique<SimDeviceObjects>();
            for (const TTOLKObject* o = element->Objects.get(); o; o = o->Next()) {
                SimDeviceObjects::Object object;
                object.config = o->MemConfig;
                object.state = o->MemState.empty() ? std::vector<uint8_t>{0x00} : o->MemState;
                device->objects->objects.push_back(std::move(object));
            }
            // A dimmer's channels (kinds 3 to 5: dimmer output, DALI channel, dimmer with a power
            // stage) answer the state its setup shows: status, level and three bytes more, and take
            // the level they are set to.
            // Their DALI channels hold the limits and ramps a device leaves the factory with.
            if (d.classType == ectDimm1) {
                for (SimDeviceObjects::Object& object : device->objects->objects)
                    if (const int kind = object.config.empty() ? 0 : object.config[0] & 0x7F; kind >= 3 && kind <= 5) {
                        object.dimmer = true;
                        if (object.state.size() < 5) object.state.resize(5, 0);
                    }
                SimDimmChannels::Grow(device->objects->objects);
            }
            if (d.classType == ectLuvo2) GiveLuvo2DaliController(*element, *radio, device->objects->objects);
            if (d.classType == ectLuvo2 || d.classType == ectLuvo || d.classType == ectQuvex)
                GiveLightRegulatorStates(device->objects->objects);
            if (d.classType == ectLuvo) GiveLuvoFirstGeneration(*radio, device->objects->objects);
            // The four-channel device's PIR reports its trimmers, which its dialog shows. A command
            // (its identification among them) is taken and answered with the state kept as it
            // was: the simulated device has no LED to blink (the simulator's choice).
            if (d.classType == ectQuvex) SimQuvexPir{}.Set(device->objects->objects);
            if (d.classType == ectRoll6) {
                for (SimDeviceObjects::Object& object : device->objects->objects) {
                    // Every drive runs as the simulator chooses, whatever the registry row gives a
                    // new channel (a factory run of minutes): a full run of 10 s, a full tilt of 1 s.
                    object.config = {0x02, 0xA0, 0x00, 0x02, 20, 10, 0x06, 0x05, 0x10, 0x20};
                    device->drives.push_back(std::make_unique<SimShutterDrive>([this] { return now_; }));
                    device->drives.back()->Attach(object);
                }
            }
            if (d.classType == ectTAnalog)
                device->analogInputs =
                    AttachAnalogInputs(device->objects->objects, radio->memory, [this] { return now_; });
            // Each channel of a valve drive is a thermo-electric valve output in use (type 7), as
            // the registry row gives it: a PWM period of 5 min, the full range of levels and the
            // watchdog closing it; one without a valve output becomes such an output. It takes the
            // level it is set to; the configuration memory holds the radio processor's four
            // diagnostic words (VDD 3.3 V, output, CPU and transistor temperatures; the
            // simulator's choice).
            if (d.classType == ectValve) {
                for (SimDeviceObjects::Object& object : device->objects->objects) {
                    if (object.config.size() < 7 || (object.config[0] & 0x7F) != 7)
                        object.config = {0x07, 0x82, 0x20, 133, 0, 200, 100};
                    object.valve = true;
                }
                radio->memory.Set(1, {0x0E, 0x14, 0x40, 0x00, 0x08, 0x20, 0x7C, 0x00});
            }
            if (device->datix) device->datix->Attach(device->objects->objects);
            // A floor-heating regulator's relay and sensors answer as its setup dialog reads them.
            if (d.classType == ectFervo) {
                element->GetFWParams(true);
                SimFervo::Attach(device->objects->objects, element->FWVer > 31);
            }
            // A read of the object memory gives the configurations the objects answer with, and
            // the ones the program writes from then on. Many registry rows' images are not laid out
            // as a device reads them out (a format byte, then length and bytes per object), so the
            // program would read nonsense types from them; such an image is laid out anew, one that
            // already holds the objects' configurations stays byte for byte.
            const uint8_t objectsCode = static_cast<uint8_t>(
                element->MemOBJ.DataSize >= 0 && element->MemOBJ.DataSize <= 7 ? element->MemOBJ.DataSize : 3);
            auto syncObjectMemory = [radio = radio.get(), objects = device->objects.get(), objectsCode] {
                if (objects->objects.empty()) return;
                std::optional<SimMemory>& held = radio->memory.mems[2];
                std::vector<uint8_t> image = ObjectMemoryImage(held ? held->bytes : std::vector<uint8_t>{}, objects->objects);
                if (held && image.size() <= held->bytes.size()) {
                    std::copy(image.begin(), image.end(), held->bytes.begin());
                    return;
                }
                radio->memory.Set(2, std::move(image), objectsCode);
            };
            syncObjectMemory();
            device->objects->configWritten = syncObjectMemory;
            radio->session.requestHandlers.push_back(device->objects->Handler());
            if (const std::optional<uint8_t> dali = DaliObjectIndex(device->objects->objects)) {
                device->dali = MakeDaliGateway(*dali, d.daliGear >= 0 ? d.daliGear : kDefaultDaliGear);
                // A four-channel regulator's controller reports the flags it is set up with.
                const std::vector<uint8_t>& controller = device->objects->objects[*dali].config;
                if (d.classType == ectQuvex && controller.size() > 5) device->dali->acByte = controller[5];
                device->dali->Attach(*radio);
            } else if (IsOlderDaliGateway(d, device->objects->objects)) {
                const std::optional<SimMemory>& held = radio->memory.mems[kMemConfig];
                radio->memory.Set(kMemConfig,
                                  OlderDaliConfigMemory(held ? held->bytes : std::vector<uint8_t>{}, device->objects->objects),
                                  held ? held->blockCode : uint8_t{3});
                element->GetFWParams(false);
                const size_t channels = std::min<size_t>(device->objects->objects.size(), 4);
                device->dali = MakeOlderDaliGateway(d.daliGear >= 0 ? d.daliGear : kDefaultDaliGear, element->FW2Ver, channels);
                device->dali->Attach(*radio);
            } else if (d.daliGear >= 0) {
                error = "line " + std::to_string(d.line) + ": " + SimIdText(d.id) + " has no DALI object for dali=" +
                        std::to_string(d.daliGear);
                return false;
            }
            // The output channels' objects (type 4) take the addressing of their gear, and
            // report their own level in its replies.
            if (device->dali) {
                const std::vector<SimDeviceObjects::Object>& objects = device->objects->objects;
                for (size_t i = 0; i < objects.size() && device->dali->channelObjects.size() < 4; ++i) {
                    if (objects[i].config.empty() || (objects[i].config[0] & 0x7F) != 4) continue;
                    const auto index = static_cast<uint8_t>(i);
                    device->dali->channelObjects.push_back(index);
                    // The program may send the addressing inside a multi-object exchange too.
                    device->objects->objects[i].service = [dali = device->dali.get(), index](
                                                              SimDeviceObjects::Object&, uint8_t,
                                                              const std::vector<uint8_t>& data) {
                        return dali->ChannelService(index, data);
                    };
                }
                device->dali->channelLevel = [objects = device->objects.get()](uint8_t index) {
                    const std::vector<uint8_t>& state = objects->objects[index].state;
                    return state.size() > 1 ? state[1] : uint8_t{0};
                };
            }
            AttachLinks(*device, *radio, *element);
            if (d.locked) radio->session.refusal = SimDeviceSession::Refusal::Locked;
            if (d.shortAnswers) radio->memory.shortAnswers = kAlwaysShort;
            device->repeater = repeaters.count(d.id) > 0;
            radio->SetRepeater(device->repeater);
            // A silent device hears everything and does nothing.
            radio->AddBehaviour([flag = &device->silent](SimRadioDevice&, RadioAir&, const SimRadioMessage&) {
                return *flag;
            });
            air_.Attach(*radio);
            device->radio = std::move(radio);
        }
        if (d.reach != InstallationDevice::Reach::None) air_.SetRange(d.Neighbour(), d.id, true, d.rssi);
        devices_.push_back(std::move(device));
    }
    // A transmitter is heard by the receivers that share its nearest neighbour (the transceiver
    // or the same repeater: the same floor), with its own strength (the simulator's choice).
    for (const auto& button : devices_) {
        const InstallationDevice& b = button->plan;
        if (!button->button || b.reach == InstallationDevice::Reach::None) continue;
        for (const auto& other : devices_) {
            const InstallationDevice& o = other->plan;
            if (other->links && o.reach != InstallationDevice::Reach::None && o.Neighbour() == b.Neighbour())
                air_.SetRange(b.id, o.id, true, b.rssi);
        }
    }

    auto addPort = [this](std::unique_ptr<TransceiverLink> link) {
        link->sim.SetIdentity(8, 0x40, kSimTransceiverId);
        link->freshLineOnConnect = true;
        // Like a real transceiver it sends a frame again that the program left unacknowledged,
        // then goes on with the next: the program drops an answer it cannot write in time, and
        // a transceiver waiting for it for ever would leave its register answers queued behind
        // that frame, as silent to the program as one unplugged. Its clock is the simulation's.
        link->sim.clockMs = [this] { return now_; };
        auto port = std::make_unique<Port>();
        port->radio = std::make_unique<AirTransceiver>(link->sim, air_, kSimTransceiverId);
        port->link = std::move(link);
        ports_.push_back(std::move(port));
    };
    auto tcp = std::make_unique<TransceiverLink>(TransceiverLink::Kind::Tcp, options.port);
    if (!tcp->Valid()) {
        const int e = tcp->ListenError();
        const std::string where = "127.0.0.1:" + std::to_string(options.port);
        error = e == EADDRINUSE ? "port " + std::to_string(options.port) +
                                      " is in use (another simulation or program listens on " + where +
                                      "); choose another with --port N"
                                : "cannot listen on " + where + ": " + std::strerror(e);
        return false;
    }
    addPort(std::move(tcp));
    if (options.pty) {
        auto pty = std::make_unique<TransceiverLink>(TransceiverLink::Kind::Pty);
        if (!pty->Valid()) {
            error = "cannot open a pseudo-terminal";
            return false;
        }
        addPort(std::move(pty));
    }
    return true;
}

std::string SimInstallation::TcpSetupString() const { return ports_.front()->link->SetupString(); }

std::string SimInstallation::PtySetupString() const {
    return ports_.size() > 1 ? ports_[1]->link->SetupString() : std::string();
}

void SimInstallation::Start() {
    if (running_.exchange(true)) return;
    thread_ = std::thread([this] {
        const auto start = std::chrono::steady_clock::now();
        while (running_.load()) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            Step(static_cast<uint32_t>(ms.count()));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

void SimInstallation::Stop() {
    if (!running_.exchange(false)) return;
    if (thread_.joinable()) thread_.join();
}

void SimInstallation::Step(uint32_t nowMs) {
    std::lock_guard lock(mutex_);
    StepLocked(nowMs);
}

void SimInstallation::StepLocked(uint32_t nowMs) {
    // A DALI driver's own lamp flashing runs on the simulation's clock.
    for (const auto& device : devices_)
        if (device->dali) device->dali->Elapse(nowMs - now_);
    now_ = nowMs;
    for (const auto& port : ports_) port->link->Pump(0);
    air_.Poll(nowMs);
    for (const auto& device : devices_)
        if (device->links) device->links->Elapse();
    for (const auto& port : ports_) port->radio->KeepTime(nowMs);
    for (const auto& port : ports_) port->link->Pump(0);
    if (nowMs - lastTrim_ >= kTrimPeriodMs) Trim(nowMs);
}

void SimInstallation::Trim(uint32_t nowMs) {
    lastTrim_ = nowMs;
    if (events_.size() > kKeptEvents) events_.erase(events_.begin(), events_.end() - kKeptEvents);
    air_.ForgetRecordsBefore(nowMs - kKeptRecordsMs);
    for (const auto& port : ports_) port->link->ClearRecords();
    for (const auto& device : devices_) {
        if (device->radio) device->radio->ClearRecords();
        if (device->objects) device->objects->log.clear();
    }
}

SimInstallation::Device* SimInstallation::Find(int32_t id) const {
    for (const auto& device : devices_)
        if (device->plan.id == id) return device.get();
    return nullptr;
}

std::string SimInstallation::Press(int32_t id, uint8_t button, bool learn) {
    std::lock_guard lock(mutex_);
    Device* device = Find(id);
    if (!device) return "error: no device " + SimIdText(id) + " in the installation";
    if (!device->button) return "error: " + SimIdText(id) + " is a " + ClassName(device->plan.classType) + ", not a push button";
    const std::string code = SimIdText(button).substr(4);
    if (device->silent) return "ok: " + SimIdText(id) + " is silent, the press sent nothing";
    device->button->button = button;
    device->button->control = learn ? kLearnControl : 0x00;
    device->button->Press();
    return "ok: pressed " + SimIdText(id) + " button " + code + (learn ? " in learning mode" : "");
}

std::string SimInstallation::SetSilent(int32_t id, bool silent) {
    std::lock_guard lock(mutex_);
    Device* device = Find(id);
    if (!device) return "error: no device " + SimIdText(id) + " in the installation";
    device->silent = silent;
    return "ok: " + SimIdText(id) + (silent ? " is silent" : " answers again");
}

std::string SimInstallation::SetLightFault(int32_t id, bool fault) {
    constexpr uint8_t kLight = 83;
    constexpr uint8_t kNoSensor = 0x80;
    std::lock_guard lock(mutex_);
    Device* device = Find(id);
    if (!device) return "error: no device " + SimIdText(id) + " in the installation";
    SimDeviceObjects::Object* light = nullptr;
    if (device->objects)
        for (SimDeviceObjects::Object& object : device->objects->objects)
            if (!object.config.empty() && (object.config[0] & 0x7F) == kLight && !object.state.empty()) light = &object;
    if (!light) return "error: " + SimIdText(id) + " has no light sensor";
    light->state[0] = static_cast<uint8_t>(fault ? light->state[0] | kNoSensor : light->state[0] & ~kNoSensor);
    return "ok: " + SimIdText(id) + (fault ? " reports its light sensor failed" : " reports its light sensor working");
}

std::string SimInstallation::SetLoss(int percent) {
    if (percent < 0 || percent > 100) return "error: loss is a percentage from 0 to 100";
    std::lock_guard lock(mutex_);
    air_.SetLoss(percent);
    return "ok: the air loses " + std::to_string(percent) + " % of the transmissions";
}

std::string SimInstallation::SetDelay(uint32_t ms) {
    if (ms > kLongestDelayMs) return "error: delay is from 0 to " + std::to_string(kLongestDelayMs) + " ms";
    std::lock_guard lock(mutex_);
    air_.SetDelay(ms);
    return "ok: the air delays every transmission by " + std::to_string(ms) + " ms";
}

std::vector<std::string> SimInstallation::List() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    std::string ports = TcpSetupString();
    if (ports_.size() > 1) ports += " and " + PtySetupString();
    lines.push_back("ok: " + std::to_string(devices_.size()) + " devices; transceiver " +
                    SimIdText(kSimTransceiverId) + " on " + ports + "; loss " + std::to_string(air_.Loss()) +
                    " %, delay " + std::to_string(air_.Delay()) + " ms");
    for (const auto& device : devices_) {
        const InstallationDevice& d = device->plan;
        std::string line = "  " + SimIdText(d.id) + " " + ClassName(d.classType) + " " + RouteText(d);
        if (d.reach != InstallationDevice::Reach::None) line += " rssi=" + std::to_string(d.rssi);
        if (!d.password.empty()) line += " password=" + d.password;
        if (device->button) line += " push-button";
        if (device->repeater) line += " repeater";
        if (device->dali) line += " dali=" + std::to_string(device->dali->bus.gear.size());
        if (d.locked) line += " locked";
        if (d.shortAnswers) line += " short";
        if (device->silent) line += " silent";
        lines.push_back(line);
    }
    return lines;
}

std::vector<uint8_t> SimInstallation::Memory(int32_t id, int32_t memId) const {
    std::lock_guard lock(mutex_);
    const Device* device = Find(id);
    if (!device || !device->radio || memId < 0 || memId >= static_cast<int32_t>(device->radio->memory.mems.size()))
        return {};
    const std::optional<SimMemory>& memory = device->radio->memory.mems[static_cast<size_t>(memId)];
    return memory ? memory->bytes : std::vector<uint8_t>{};
}

void SimInstallation::NameButtons(Device& device, TTOLKElement& element) {
    auto* transmitter = dynamic_cast<TTOLKTransmitterElement*>(&element);
    TTOLKObject* channel = element.Objects.get();
    if (!transmitter || !channel) return;
    const std::optional<TTxChannelSens> sens = transmitter->ChannelSens(channel);
    if (!sens) return;
    device.button->group = static_cast<uint8_t>(element.DejTyp(channel, false) & 0x0F);
    // The buttons the channel offers (display code bits 8-11), and "either off" as the stop of
    // an up/down/stop set.
    std::vector<uint8_t> masks;
    for (const uint8_t m : {0x08, 0x02, 0x04, 0x01})
        if ((sens->SensType >> 8) & m) masks.push_back(m);
    if (sens->SensType & 0x1000) masks.push_back(0x05);
    // Without the program's texts the buttons are pressed by their codes only.
    if (!LngDocument()) return;
    for (const uint8_t m : masks) {
        std::string name = TUniSensGrafika::BSBtMaskDesc(sens->SensType, m, sens->LngPath);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        device.buttons.emplace_back(m, name);
    }
}

void SimInstallation::AttachLinks(Device& device, SimRadioDevice& radio, const TTOLKElement& element) {
    using Outputs = SimLinkReceiver::Outputs;
    std::optional<Outputs> kind;
    switch (element.ElementClassType) {
        case ectRelay8:
        case ectRelayDesign: kind = Outputs::Relay; break;
        case ectRoll6: kind = Outputs::Shutter; break;
        case ectDimm1: kind = Outputs::Dimmer; break;
        default: break;
    }
    if (!kind || !device.objects) return;
    // A relay channel (object type 1) keeps its contact in bit 0 of its state, as the program
    // reads and switches it.
    if (*kind == Outputs::Relay)
        for (SimDeviceObjects::Object& o : device.objects->objects)
            if (!o.config.empty() && (o.config[0] & 0x7F) == 1) o.switched = true;
    device.links = std::make_unique<SimLinkReceiver>(*kind, device.plan.id, *device.objects, radio.memory,
                                                     [this] { return now_; });
    device.links->report = [this](const std::string& line) { events_.push_back(line); };
    device.links->buttonNames = [this](int32_t id, uint8_t mask) { return ButtonName(id, mask); };
    radio.AddBehaviour([links = device.links.get()](SimRadioDevice&, RadioAir&, const SimRadioMessage& msg) {
        return links->Hear(msg);
    });
}

std::string SimInstallation::ButtonName(int32_t id, uint8_t mask) const {
    if (const Device* device = Find(id)) {
        for (const auto& [m, name] : device->buttons)
            if (m == mask) return name;
        std::string names;
        for (const auto& [m, name] : device->buttons)
            if ((m & (m - 1)) == 0 && (mask & m)) names += (names.empty() ? "" : "+") + name;
        if (!names.empty()) return names;
    }
    return "buttons " + SimIdText(mask).substr(4);
}

bool SimInstallation::ButtonCode(int32_t id, const std::string& name, uint8_t& code) const {
    std::lock_guard lock(mutex_);
    const Device* device = Find(id);
    if (!device) return false;
    std::string wanted = name;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [m, known] : device->buttons) {
        if (known != wanted) continue;
        code = static_cast<uint8_t>(kPressKind | m);
        return true;
    }
    return false;
}

std::vector<std::string> SimInstallation::ButtonLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const auto& device : devices_) {
        if (device->buttons.empty()) continue;
        std::string line = SimIdText(device->plan.id) + ":";
        for (size_t i = 0; i < device->buttons.size(); ++i)
            line += std::string(i ? ", " : " ") + device->buttons[i].second + " (" +
                    SimIdText(kPressKind | device->buttons[i].first).substr(4) + ")";
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SimInstallation::State(int32_t id) {
    std::lock_guard lock(mutex_);
    Device* device = Find(id);
    if (!device) return {"error: no device " + SimIdText(id) + " in the installation"};
    if (!device->links)
        return {"error: " + SimIdText(id) + " is a " + ClassName(device->plan.classType) +
                ", which has no outputs that links drive"};
    std::vector<std::string> lines = device->links->States();
    for (std::string& line : lines) line = "  " + line;
    lines.insert(lines.begin(), "ok: " + SimIdText(id) + " " + ClassName(device->plan.classType) + ", " +
                                    std::to_string(lines.size()) + " channels");
    return lines;
}

std::vector<std::string> SimInstallation::Objects(int32_t id) const {
    std::lock_guard lock(mutex_);
    const Device* device = Find(id);
    if (!device) return {"error: no device " + SimIdText(id) + " in the installation"};
    if (!device->objects || device->objects->objects.empty())
        return {"error: " + SimIdText(id) + " is a " + ClassName(device->plan.classType) + ", which has no objects"};
    const auto hex = [](const std::vector<uint8_t>& bytes) {
        std::string text;
        for (const uint8_t b : bytes) text += " " + ByteToHex2(b);
        return text.empty() ? std::string(" -") : text;
    };
    const std::vector<SimDeviceObjects::Object>& objects = device->objects->objects;
    std::vector<std::string> lines{"ok: " + SimIdText(id) + " " + ClassName(device->plan.classType) + ", " +
                                   std::to_string(objects.size()) + " objects"};
    const SimDaliGateway* dali = device->dali.get();
    for (size_t i = 0; i < objects.size(); ++i) {
        // A DALI object's state is what its driver answers.
        const bool driven = dali && dali->answersStateReads && i == dali->objectIndex;
        lines.push_back("  object " + std::to_string(i) + ": config" + hex(objects[i].config) + "; state" +
                        hex(driven ? dali->BaseState() : objects[i].state));
    }
    return lines;
}

std::vector<std::string> SimInstallation::TakeEvents() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
}

bool SimInstallation::PutMemory(int32_t id, int32_t memId, size_t at, const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    const Device* device = Find(id);
    if (!device || !device->radio || memId < 0 || memId >= static_cast<int32_t>(device->radio->memory.mems.size()))
        return false;
    std::optional<SimMemory>& memory = device->radio->memory.mems[static_cast<size_t>(memId)];
    if (!memory || at + bytes.size() > memory->bytes.size()) return false;
    std::copy(bytes.begin(), bytes.end(), memory->bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

std::vector<std::string> SimInstallation::Frames(uint32_t seconds) const {
    std::lock_guard lock(mutex_);
    const uint32_t span = std::min(seconds * 1000, kKeptRecordsMs);
    std::vector<std::string> lines;
    for (const AirRecord& r : air_.Records()) {
        if (now_ - r.time > span) continue;
        std::string line = "  " + Seconds(r.time) + " " + SimIdText(r.sender) + " " + AirMessageHex(r.message);
        // Push buttons have no receiver, and the transceiver's two ports are one radio.
        std::string heard;
        std::set<int32_t> named;
        for (const int32_t id : r.heardBy) {
            const Device* device = Find(id);
            if (id == r.sender || (device && device->button) || !named.insert(id).second) continue;
            heard += (heard.empty() ? "" : ",") + SimIdText(id);
        }
        line += heard.empty() ? " heard by nobody" : " heard by " + heard;
        if (!r.fault.empty()) line += " (" + r.fault + ")";
        lines.push_back(line);
    }
    lines.insert(lines.begin(), "ok: " + std::to_string(lines.size()) + " transmissions in the last " +
                                    std::to_string(span / 1000) + " s (at " + Seconds(now_) + " s)");
    return lines;
}
