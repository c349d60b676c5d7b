/*
 * Keeps the copy source as an ID and two pointers, device and channel, in TMainWindowCore. The
 * pointers only mirror the last lookup: a validating call drops them, searches the project by ID
 * and either sets them anew or clears the whole source. SetTreeCopySource fills the fields
 * straight from a given device or channel, or stores an ID and lets validation find the rest.
 */
#include "core/workspace/tree_copy_source.h"

#include <cstdio>

#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/workspace/main_window_core.h"

namespace {

constexpr int32_t kChannelAddressBit = 0x40000000;

void Clear(TMainWindowCore& core) {
    core.iTreeCopySourceID = 0;
    core.iTreeCopySourceElement = nullptr;
    core.iTreeCopySourceObject = nullptr;
}

}  // namespace

int32_t TreeCopySourceID(TMainWindowCore& core, bool validate) {
    if (!validate) return core.iTreeCopySourceID;
    const int32_t id = core.iTreeCopySourceID;
    const TTOLKElements* elements = ProjectElements();
    core.iTreeCopySourceElement = nullptr;
    core.iTreeCopySourceObject = nullptr;
    // A device ID fits into 24 bits, so anything larger is taken as a channel's address. A channel
    // without a parent counts as gone, because the text and the callers need its device too.
    if (id > 0xFFFFFF) {
        TTOLKObject* channel = elements ? elements->SearchID(id, laAny) : nullptr;
        if (channel && channel->Parent) {
            core.iTreeCopySourceObject = channel;
            core.iTreeCopySourceElement = channel->Parent;
        } else {
            Clear(core);
        }
    } else if (id > 0) {
        TTOLKElement* device = elements ? elements->SearchElementID(id, laAny, true) : nullptr;
        if (device) core.iTreeCopySourceElement = device;
        else Clear(core);
    } else {
        Clear(core);
    }
    return core.iTreeCopySourceID;
}

std::string TreeCopySourceText(TMainWindowCore& core, bool withID, bool preEn, bool validate, bool withName) {
    // Without validate the stored pointers are used below as they stand, so the device must still
    // exist.
    const int32_t id = validate ? TreeCopySourceID(core, true) : core.iTreeCopySourceID;
    std::string text;
    if (id <= 0) return withName ? "-" : text;
    if (withID) {
        char buf[24];
        // ID 0x43001234 gives "001234" from the low 24 bits and "/3" from bits 24-27.
        std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(id) & 0xFFFFFFu);
        text = buf;
        if (id & kChannelAddressBit) text += "/" + std::to_string((id >> 24) & 0xF);
    }
    if ((preEn || withName) && core.iTreeCopySourceElement) {
        if (!text.empty()) text += " ";
        text += core.iTreeCopySourceObject ? core.iTreeCopySourceObject->Nazev(false, preEn, false)
                                           : core.iTreeCopySourceElement->Nazev(-1, false, preEn, false);
    }
    return text;
}

int32_t SetTreeCopySource(TMainWindowCore& core, int32_t id, TEIOClass* eio) {
    // A usable eio wins over id. Any other kind, or a channel without a parent, falls through to
    // id.
    if (eio && eio->EIOValue == eioElement) {
        auto* device = static_cast<TTOLKElement*>(eio);
        core.iTreeCopySourceID = device->ID;
        core.iTreeCopySourceElement = device;
        core.iTreeCopySourceObject = nullptr;
        return core.iTreeCopySourceID;
    }
    if (eio && eio->EIOValue == eioObject && static_cast<TTOLKObject*>(eio)->Parent) {
        auto* channel = static_cast<TTOLKObject*>(eio);
        core.iTreeCopySourceID = channel->Parent->ID;
        core.iTreeCopySourceElement = channel->Parent;
        core.iTreeCopySourceObject = channel;
        return core.iTreeCopySourceID;
    }
    if (id <= 0) {
        Clear(core);
        return 0;
    }
    // Stored first because the validating call reads the ID from core; when nothing is found it
    // clears the source and 0 is returned.
    core.iTreeCopySourceID = id;
    return TreeCopySourceID(core, true);
}
