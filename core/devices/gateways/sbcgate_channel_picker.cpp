/*
 * Carries channels from the project into the gateway's channel list in steps.
 * FillSbcgateListenList gathers what devices send, FillAddCombo drops what the gateway already
 * has, SbcgateChannelsToAdd turns a selection into addresses, and AddSbcgateChannels creates the
 * channels and their data points. The lists are flat: a device header comes before its channels,
 * and IsChannel tells the two apart, so the order of entries carries the grouping.
 */
#include "core/devices/gateways/sbcgate_channel_picker.h"

#include <memory>

#include "core/devices/gateways/sbcgate_pid.h"
#include "core/devices/gateways/sbcgate_z9ch.h"
#include "core/model/device_id.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kAnyList = 15;
constexpr int32_t kNoMessage = -1;
constexpr int32_t kGatewayDestinationMessage = 13;
constexpr int32_t kMessageTypeLimit = 15;

}  // namespace

std::vector<SbcgateListEntry> FillSbcgateListenList(const TTOLKElements& elements, const TTOLKElement& gateway) {
    std::vector<SbcgateListEntry> list;
    for (TTOLKElement* device = elements.FirstElement(); device; device = device->Dalsi.get()) {
        if (device == &gateway || !device->IsInArray(kAnyList)) continue;
        bool headed = false;
        for (TTOLKObject* object = device->Objects.get(); object; object = object->Next()) {
            const int32_t msgType = device->DejTyp(object, false);
            if (msgType == kNoMessage || msgType == kGatewayDestinationMessage || msgType >= kMessageTypeLimit)
                continue;
            // The header waits for the first object that passes the filter, so a device with none
            // leaves no empty heading.
            if (!headed) {
                list.push_back({"<" + device->Nazev(-1, false, false, false) + "> All", device->ID & 0xFFFFFF});
                headed = true;
            }
            list.push_back({"- " + device->Nazev(object->Index, true, false, true) + "[#" +
                                IntToHexStrAnsi(static_cast<uint32_t>(object->ObjType) & 0xFF, 2) + "]",
                            ObjectAddress(device->ID, object->Index & 0xF)});
        }
    }
    return list;
}

std::vector<SbcgateListEntry> FillAddCombo(const std::vector<SbcgateListEntry>& listen,
                                           const TSBCGATEZ9CHList& channels) {
    std::vector<SbcgateListEntry> list;
    // Holds a header back until one of its channels is kept, then is cleared so the header appears
    // once. It points into listen, which must stay unchanged during the loop.
    const SbcgateListEntry* header = nullptr;
    for (const SbcgateListEntry& entry : listen) {
        if (!entry.IsChannel()) {
            header = &entry;
            continue;
        }
        if (channels.Find(entry.Value, -1)) continue;
        if (header) list.push_back(*header);
        header = nullptr;
        list.push_back(entry);
    }
    return list;
}

// For the entries H1, a, b, H2, c: selecting H1 gives a and b, or a, b and c with shiftDown;
// selecting a gives just a, whatever shiftDown says. A negative selection or one past the end
// gives nothing.
std::vector<int32_t> SbcgateChannelsToAdd(const std::vector<SbcgateListEntry>& addList, int32_t selected,
                                          bool shiftDown) {
    std::vector<int32_t> addresses;
    if (selected < 0) return addresses;
    bool started = false;
    int32_t device = 0;
    for (size_t i = static_cast<size_t>(selected); i < addList.size(); ++i) {
        const SbcgateListEntry& entry = addList[i];
        if (!entry.IsChannel()) {
            if (started && !shiftDown) break;
            started = true;
            // With shiftDown each further header moves the comparison to its own device, so the
            // run goes on.
            device = entry.DeviceID();
            continue;
        }
        if (started && entry.DeviceID() != device) break;
        addresses.push_back(entry.Value);
        if (!started) break;
    }
    return addresses;
}

// Returns the addresses for which no object was found, which is all of them when find is empty.
// Those do not stop the loop; a failed insertion does, and addresses after it are not reported.
std::vector<int32_t> AddSbcgateChannels(const std::vector<int32_t>& addresses, TSBCGATEZ9CHList& channels,
                                        TSBCGATEPIDList& points,
                                        const std::function<TTOLKObject*(int32_t)>& find) {
    std::vector<int32_t> missing;
    for (int32_t address : addresses) {
        TTOLKObject* object = find ? find(address) : nullptr;
        if (!object) {
            missing.push_back(address);
            continue;
        }
        auto channel = std::make_unique<TSBCGATEZ9CH>();
        channel->UpdateDataFromObj(object);
        // A full list takes no more channels; the rest would fail alike.
        TSBCGATEZ9CH* added = channels.Insert(std::move(channel), -1);
        if (!added) break;
        // Works through the pointer Insert returned, because ownership of the channel has moved to
        // the list.
        added->PIDsDefine(points, kSbcgateDrvZ9CH);
    }
    return missing;
}

std::string SbcgateChannelNotFoundText(int32_t address) {
    return "Kanal 0x" + IntToHexStrAnsi(static_cast<uint32_t>(address), 8) + " nebyl v projektu nalezen!";
}
