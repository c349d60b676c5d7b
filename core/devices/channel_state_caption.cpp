/*
 * Builds a caption from translated words, counting channels from 1, so channel 0 is shown as
 * number 1.
 */
#include "core/devices/channel_state_caption.h"

#include "core/model/language.h"

std::string ChannelStateCaption(const LanguageDocument* lng, int32_t channel, const std::string& name) {
    std::string caption = LngText(lng, "Config/Channel") + " " + std::to_string(channel + 1);
    if (!name.empty()) caption += " \"" + name + "\"";
    return caption + " - " + LngText(lng, "Config/StateControl");
}
