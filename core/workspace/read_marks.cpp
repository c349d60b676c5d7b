#include "core/workspace/read_marks.h"

#include <string>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/main_window_caption.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/unread_change.h"
#include "core/radio/tolk_kernel.h"

namespace {

constexpr int32_t kRead = 1;
// Object state: read requested.
constexpr int32_t kObjReadRequested = 1;

bool ReadAgreed(const TTOLKElement& device) {
    const std::string text = LngGetTextRepl(nullptr, "Messages/ReadDeviceSure", "%i", device.IDhexStr(1));
    return Ctx().messagePort().ShowMessage(
               MessageRequestFromFlags(text, MainWindowCaption(), MB_YESNOCANCEL | MB_ICONQUESTION)) == mrYes;
}

}  // namespace

bool MarkForReading(const std::function<int32_t(TTOLKElement*, int32_t, bool)>& setElementState,
                    TTOLKElement& device, TTOLKObject* channel) {
    // A change made before the first read of its settings is laid over them by the read, not
    // overwritten: only the changes a read overwrites are asked about.
    if (TTOLKKernel::ChangesReadOverwrites(device) && !ReadAgreed(device)) return false;
    if (channel) MarkChannelForReading(*channel);
    setElementState(&device, kRead, true);
    return true;
}

void MarkChannelForReading(TTOLKObject& channel) {
    // Its configuration changed before its first read stays changed: the session reads it and
    // lays the change over what the device holds.
    if (channel.MemConfigState > kObjReadRequested && !ReadLaysConfigChange(channel))
        channel.MemConfigState = kObjReadRequested;
    if (channel.MemStateState > kObjReadRequested) channel.MemStateState = kObjReadRequested;
}
