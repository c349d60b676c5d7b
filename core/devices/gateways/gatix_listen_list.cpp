/*
 * Lists the objects of transmit-only project devices that a gateway can listen to, and keeps their
 * ticks as text in the gateway's CfgPlus. Filling the list reads the stored text once and looks
 * each object's ID up in it. Storing writes every passed item as "#", eight hex digits and ";",
 * the layout that the lookup counts on. An ID that is not found, or whose entry cannot be read, is
 * ticked.
 */
#include "core/devices/gateways/gatix_listen_list.h"

#include <algorithm>
#include <cctype>

#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"

namespace {

constexpr uint32_t kIdMask = 0xFFFFFF;
constexpr size_t kValueDigits = 8;
constexpr size_t kIdDigits = 6;

// The order of a sorted list box: letters compared without their case.
bool TextBefore(const GatixListenItem& a, const GatixListenItem& b) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    return std::lexicographical_compare(a.Text.begin(), a.Text.end(), b.Text.begin(), b.Text.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string StoredText(TTOLKElement& gateway) {
    const TTOLKSubChannel* entry = gateway.CfgPlus.Find(kGatixCfgPlusListen);
    // Only an entry with value 0 counts, the value StoreListenList writes; otherwise nothing is
    // taken as stored.
    return entry && entry->Value() == 0 ? entry->Text() : std::string();
}

}  // namespace

bool GatixListenTickedIn(std::string_view stored, uint32_t objectID) {
    // The ";" ties the match to the end of a field, so digits in the middle of another value do
    // not match.
    const std::string key = IntToHexStrAnsi(objectID & kIdMask, static_cast<int>(kIdDigits)) + ";";
    const size_t at = stored.find(key);
    if (at == std::string_view::npos) return true;
    // The value field starts two characters before the ID and ends with it; with no room
    // before the ID it counts as unreadable, whatever a project file holds.
    if (at < 2) return true;
    uint32_t value = 0;
    // In "#0200ABCD;" the key "00ABCD;" is found at 3, so the field starts at 1 and reads
    // 0200ABCD. A field cut by a foreign character, such as "#", counts as ticked.
    for (const char c : stored.substr(at - 2, kValueDigits)) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return true;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return (value & kGatixListenTicked) != 0;
}

std::vector<GatixListenItem> FillListenList(const TTOLKElements* elements, TTOLKElement& gateway) {
    std::vector<GatixListenItem> list;
    if (!elements) return list;
    const std::string stored = StoredText(gateway);
    for (TTOLKElement* device = elements->FirstElement(); device; device = device->Dalsi.get()) {
        // The gateway is left out even if it is transmit-only itself.
        if (!device->IsInArray(laProject) || device->CMDIMode != cmdiTxOnly || device->ID == gateway.ID) continue;
        const std::string deviceName = device->Nazev(-1, true, false, false);
        for (TTOLKObject* object = device->Objects.get(); object; object = object->Next()) {
            const auto id = static_cast<uint32_t>(object->IDwithFC()) & kIdMask;
            const auto msgType = static_cast<uint32_t>(device->DejTyp(object, false)) & 0xF;
            GatixListenItem item;
            item.Text = device->Nazev(object->Index, true, false, false) + " (" + deviceName + ")[#" +
                        IntToHexStrAnsi(static_cast<uint32_t>(object->ObjType), 2) + "]";
            // The ID takes the low 24 bits and the type the four above: ID 0x00ABCD with type 2
            // gives 0x0200ABCD. Masking both keeps them from running into each other.
            item.Value = id | msgType << 24;
            item.Ticked = GatixListenTickedIn(stored, id);
            list.push_back(std::move(item));
        }
    }
    // Items whose texts differ only in case keep their project order.
    std::stable_sort(list.begin(), list.end(), TextBefore);
    return list;
}

std::string GatixListenText(const std::vector<GatixListenItem>& items) {
    std::string text;
    for (const GatixListenItem& item : items) {
        // Ticked alone decides the flag; one already present in Value is cleared when the item is
        // not ticked.
        const uint32_t value = item.Ticked ? item.Value | kGatixListenTicked : item.Value & ~kGatixListenTicked;
        text += "#" + IntToHexStrAnsi(value, static_cast<int>(kValueDigits)) + ";";
    }
    return text;
}

void StoreListenList(TTOLKElement& gateway, const std::vector<GatixListenItem>& items) {
    // The text is built from the passed items alone, so the full list has to be given, not just
    // the changed items.
    gateway.CfgPlus.SetValue(kGatixCfgPlusListen, 0, GatixListenText(items));
}
