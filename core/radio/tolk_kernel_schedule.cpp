#include <algorithm>

#include "core/model/element.h"
#include "core/model/radio_security.h"
#include "core/radio/tolk_kernel.h"

// What the session does next, and the handlers of the replies to memory and object
// requests. The memory and link-record transfers and the object commands add their steps
// and handlers here.

namespace {

constexpr int32_t kPassChangeFrame = 0x92;
constexpr uint8_t kSubPassChange = 4;
constexpr int32_t kPassChangePayload = 15;

}  // namespace

TOnNextResult TTOLKKernel::ProcessNextCmd(TTOLKElement* APrvek) {
    if (!APrvek || (LastPrvek && LastPrvek != APrvek)) return oncNone;
    if (OnNextCmd) {
        const TOnNextResult hooked = OnNextCmd(*this, APrvek);
        if (hooked != oncAuto) return hooked;
    }
    // Memories, the multi-object command cache and the objects come before the password.
    if (RqMsgType == 0) ProcessNextObjCmd(*APrvek);
    if (RqMsgType == 0 && APrvek->HesloRqSet) {
        // The whole payload is set: bytes behind the new password go out as zeros.
        RqData.fill(0);
        RqData[0] = kSubPassChange;
        TPassBytes bytes{};
        PassTextToBytes(APrvek->HesloNew, bytes);
        std::copy(bytes.begin(), bytes.end(), RqData.begin() + 1);
        RqMsgType = kPassChangeFrame;
        RqDataLength = kPassChangePayload;
    }
    return RqMsgType != 0 ? oncNewCmd : oncNone;
}

void TTOLKKernel::ProcessMemReply(TTOLKElement& /*dev*/, uint8_t /*replyType*/, const TTolkRqData& /*payload*/,
                                  int32_t /*length*/, uint8_t /*status*/) {
    ClearRequest();
    LastMemActive = -1;
}
