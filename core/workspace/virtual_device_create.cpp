/*
 * Makes a run of devices from one registry row, adds them to the project and words the result for
 * the user. The loop takes realID and name by reference, so both change for the caller: the real
 * ID is spent on the first device made, while the name is numbered on. The closing text reads IDs
 * and names back from the devices themselves.
 */
#include "core/workspace/virtual_device_create.h"

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/workspace/real_id_holder.h"

// Walks left from the last character for as long as it meets nines: "Lamp199" turns both into
// zeros, raises the 1 and gives "Lamp200". An empty name stays empty.
std::string NextVirtualDeviceName(const std::string& name) {
    std::string next = name;
    for (size_t i = next.size(); i-- > 0;) {
        const char c = next[i];
        if (c >= '0' && c <= '8') {
            ++next[i];
            return next;
        }
        if (c != '9') {
            // The 1 goes in front of the zeros already written, so "A99" becomes "A00" and then
            // "A100".
            next.insert(i + 1, "1");
            return next;
        }
        next[i] = '0';  // carry on to the character before
    }
    return next;
}

std::vector<TTOLKElement*> CreateVirtualDevices(const TTOLKInitElement& row, int32_t count, int32_t& realID,
                                                std::string& name, TTOLKElements& project,
                                                const std::function<void()>& afterPass) {
    std::vector<TTOLKElement*> made;
    for (int32_t pass = 0; pass < count; ++pass) {
        std::unique_ptr<TTOLKElement> device = TTOLKInitElement::NewElementVirtual(row.IDbits, row.TempVarVerBuild(), -1);
        if (!device) {
            // The same row in the same project fails the same way on every further pass.
            if (afterPass) afterPass();
            break;
        }
        // The device is still planned without the real ID when another planned device holds it.
        const int32_t heldID = realID;
        TTOLKElement* holder = realID != 0 ? RealIDHolder(project, realID, nullptr) : nullptr;
        if (realID != 0 && !holder) device->RealIDSet(realID);
        // Cleared even when a holder kept the ID from being set, so later passes neither ask for
        // it nor repeat the message; heldID keeps it for the text below.
        realID = 0;
        const bool byRealID = name == "=";
        const std::string deviceName = byRealID ? device->RealIDStr() : name;
        if (!deviceName.empty()) {
            device->NastavNazev(-1, deviceName);
            if (!byRealID) name = NextVirtualDeviceName(name);
        }
        // Ownership passes to the project here, so only the returned pointer is used from now on;
        // the message waits until this point because it names the added device.
        TTOLKElement* added = project.Add(std::move(device));
        if (added) {
            added->ZmenaZobrazeni = true;
            Ctx().workspacePort().PostProjectChanged(added->ID);
            made.push_back(added);
            if (holder)
                Ctx().messagePort().ShowMessage(MessageRequestFromFlags(RealIDHeldNewDeviceText(heldID, *holder, *added),
                                                                        "", MB_OK | MB_ICONWARNING));
        }
        if (afterPass) afterPass();
    }
    return made;
}

std::string VirtualDevicesCreatedText(const std::vector<TTOLKElement*>& made,
                                      const std::function<bool(TTOLKElement&)>& shownInTree) {
    if (made.empty()) return LngText(nullptr, "VirtualDevice/CreatedNone");
    std::string names;
    std::string hidden;
    for (TTOLKElement* device : made) {
        std::string text = IntToHexStrAnsi(static_cast<uint32_t>(device->ID), 6);
        const std::string name = device->Nazev(-1, false, false, false);
        if (!name.empty()) text += " " + name;
        if (device->RealID() > 0) text += " " + LngGetTextRepl(nullptr, "VirtualDevice/CreatedReal", "%r", device->RealIDStr());
        names += (names.empty() ? "" : ", ") + text;
        // Without a shownInTree function no device counts as hidden; a hidden one is listed in
        // both sentences.
        if (shownInTree && !shownInTree(*device)) hidden += (hidden.empty() ? "" : ", ") + text;
    }
    std::string line = LngGetTextRepl(nullptr, "VirtualDevice/Created", "%s", names);
    if (!hidden.empty()) line += " " + LngGetTextRepl(nullptr, "VirtualDevice/CreatedHidden", "%s", hidden);
    return line;
}
