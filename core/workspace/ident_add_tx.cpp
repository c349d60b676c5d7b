/*
 * Turns a typed ID into a transmitter object: the text is parsed, 0 ends the attempt, the kernel
 * supplies the device, and the device's first object is returned.
 */
#include "core/workspace/ident_add_tx.h"

#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/search_view_input.h"

TTOLKObject* IdentAddTxByID(TTOLKKernel& kernel, std::string_view text) {
    const int32_t id = ParseAddSearchID(text, DbgFcnOn());
    if (id == 0) return nullptr;
    TTOLKElement* device = kernel.NewIDProcess(nullptr, id, 0, nullptr, -1);
    if (!device) return nullptr;
    if (!device->IsInArray(laProject)) device->ArrayIdent |= laSearch200;
    return device->Objects.get();
}
