#pragma once
#include <cstdint>
#include <string>

class LanguageDocument;

// The caption of a channel's state group on an all-channels tab: "Channel" + its number, the
// channel's name in double quotes, " - " and "State and control". A channel without a name
// shows no empty quotes.
std::string ChannelStateCaption(const LanguageDocument* lng, int32_t channel, const std::string& name);
