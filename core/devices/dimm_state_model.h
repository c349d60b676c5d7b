#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;
class TTOLKObject;

// What the channels' state groups of a dimmer setup dialog need of the dialog's model: the device,
// its channel objects and the shadows' view of them. Both generations' dialogs give it; where
// they differ, FirstGeneration says which rules hold (the first generation sets levels with 0x21
// and knows no colour channels, target levels, voltage texts or level shortcuts).
class IDimmStateModel {
public:
    // The shown tab of StateTab: a channel's tab shows its group, this one every group.
    static constexpr int32_t kStateAllChannels = -1;

    virtual ~IDimmStateModel() = default;

    virtual TTOLKElement* StateElement() const = 0;
    virtual bool StateOnline() const = 0;
    virtual bool FirstGeneration() const = 0;
    // The second-generation command set (set level 0x03).
    virtual bool StateDefV3() const = 0;
    virtual TTOLKObject* ChannelObject(int32_t channel) const = 0;
    virtual std::string ChannelName(int32_t channel) const = 0;
    // The channel's kind and enable bit as the shadow holds them.
    virtual int32_t Kind(int32_t channel) const = 0;
    virtual bool Enabled(int32_t channel) const = 0;
    // The PWM dimmer family (0x2D), whose radio processor reports diagnostic words.
    virtual bool PwmFamily() const = 0;
    virtual bool IsColour(int32_t channel) const = 0;
    // Bits 6-7 of the shadow's byte 2: a colour mode not yet written shows no value.
    virtual int32_t ShadowColourMode(int32_t channel) const = 0;
    // The channel of the shown tab, kStateAllChannels, or below it where no group is shown.
    virtual int32_t StateTab() const = 0;
    // The DALI application controller's object, which read-all reads too; nullptr without.
    virtual TTOLKObject* DaliControllerObject() const = 0;
    // The caption over the DALI addressing question.
    virtual std::string DaliAskCaption() const = 0;
};
