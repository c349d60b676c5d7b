#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class IDimmStateModel;
class TTOLKElement;
class TTOLKObject;

// The place in the addressing question ("Dimm/Config/D2DaliAsk") that names the device.
inline constexpr const char* kDimmDaliAskDevice = "%D";

// Per channel: where a command or read stands and what the last polls saw.
struct TDimmChannelPoll {
    // 0 = set the track bar from the next state, -1 = the user moved it, 1 = a command or read
    // is under way.
    int32_t StateInit = 0;
    uint32_t ReadStateTime = 0;
    // Equal level readings in a row; 2 and above = idle.
    int32_t ReadStateStable = 2;
    int32_t ReadStateLastLevel = 0;
};

// Colour of a status text.
enum class TDimmStatusColour { Window, Highlight, Error };

// What one channel's state group shows, drawn from the channel object's state image.
struct TDimmStateGroupView {
    bool Skipped = true;         // no group for this channel (no object, index 4 and above)
    bool Colour = false;         // the shadow makes it a colour channel (captions, units, edits)
    int ColourKind = 0;          // K of the level texts; -1 while the shadow's colour mode is unsaved
    std::string ActualCaption;   // Tag 10
    std::string LowText, HighText;  // Tags 11 and 13
    std::string Unit;            // Tag 17
    std::string ValueText;       // Tag 12
    bool HasState = false;       // the state image was read from the device and has 5 bytes or more
    int Level = 0;               // the current level (DimmObjActLevel)
    int Selection = 0;           // the bar marks 0..Selection
    bool StatusVisible = false;
    bool StatusCaptionVisible = false;
    std::string StatusText;      // Tag 16
    TDimmStatusColour StatusColour = TDimmStatusColour::Window;
    bool ControllerDiag = false; // the power-stage grid is to be refreshed
    bool ControlsEnabled = false;  // send, read, bar, edit and spin
    std::string DebugCaption;    // only when asked for
};

// The channels' state and manual control of a dimmer setup dialog (either generation) without
// its controls: the set-level commands and state reads put into the channel objects for the
// session kernel, the polling after them until the level stands, the DALI addressing of a
// channel's gear, and the texts of each group. Nothing waits for the kernel: the 200 ms tick looks
// at the objects' states.
class TDimmStateControl {
public:
    static constexpr int32_t kChannels = 4;
    static constexpr int32_t kRegLevel = 252;
    // Label tags of a state group that choose a level on double-click.
    static constexpr int kTagActual = 10, kTagLow = 11, kTagHigh = 13, kTagNew = 14;

    explicit TDimmStateControl(IDimmStateModel& model);

    // Each group waits for its first state; online with `readAll` every state is read at once.
    void Load(bool readAll);

    // ---- commands and reads (online only) ----
    // The level a double-click on the label with `tag` sends.
    int32_t LabelLevel(int32_t channel, int tag) const;
    // Puts the set-level command into the channel object and starts polling it. False offline
    // or without a channel object.
    bool GoUp(int32_t channel, int32_t level);
    // The state read of the channel's read button; ends the channel's DALI addressing.
    bool ReadState(int32_t channel);
    // Reads every channel whose controls are enabled; with `controller` also the DALI
    // application controller's state.
    void ReadAll(bool controller);
    // Starts polling a channel as after a command (also the DALI addressing does).
    void StartPolling(int32_t channel, int32_t level);

    // ---- the user's own moves ----
    void UserMovedBar(int32_t channel);

    // ---- 200 ms tick ----
    // Polls the channels whose command or read is done (online).
    void Poll();
    // The group of a channel as it stands; `barPosition` is the group's track bar, `diagOpen`
    // whether the power-stage diagnostics are shown, `debug` adds the raw state to the caption.
    TDimmStateGroupView GroupView(int32_t channel, int barPosition, bool diagOpen, bool debug) const;
    // The level the track bar is to follow once, after a reading settled or on the first state.
    std::optional<int32_t> FollowLevel(int32_t channel, const TDimmStateGroupView& view);

    // Send, read, bar, edit and spin of the channel are usable: online and the object's stored
    // configuration enables the channel.
    bool ControlsEnabled(int32_t channel) const;
    // A channel tab's group shows "State and control"; the all-channels tab names the channel.
    std::string GroupCaption(int32_t channel, bool allChannels) const;

    const TDimmChannelPoll& Channel(int32_t channel) const { return poll_[Index(channel)]; }

    // ---- DALI short-address assignment of a channel's gear ----
    // The addressing button of the channel page: asks, and on Yes puts the addressing command
    // into the channel object and polls it until the device reports the end. True when started.
    bool DaliAdresaButtonClick(int32_t channel);
    // Looks at the addressing channel's last reply: a running reply keeps its progress, any
    // other reply after progress was seen ends the addressing. Poll does it on every tick.
    void DaliAdresaceProgress();
    bool DaliAdresaceRunning(int32_t channel) const { return DaliAdresace >= 0 && DaliAdresace == channel; }
    // The addressing button of the channel can start one: online, the channel enabled in the
    // object's stored configuration and in the shadow, and no addressing running.
    bool DaliAdresaButtonEnabled(int32_t channel) const;
    // The button's hint: the progress as two hex digits while the channel's addressing runs,
    // else `idle`.
    std::string DaliAdresaButtonHint(int32_t channel, const std::string& idle) const;

    // DALI addressing in progress: its channel (-1 none), last progress value and the rolling
    // counter of the progress queries.
    int32_t DaliAdresace = -1;
    int32_t DaliAdresaceState = 0;
    int32_t DaliAdresaceIndex = 0;

private:
    static size_t Index(int32_t channel);
    TTOLKObject* Object(int32_t channel) const;
    void StatusView(const TTOLKObject& object, int barPosition, bool diagOpen, TDimmStateGroupView& view) const;
    std::string LevelText(const TTOLKObject& object, TDimmStateGroupView& view) const;

    IDimmStateModel& model_;
    std::array<TDimmChannelPoll, kChannels> poll_{};
};

// Asks for a read of an object's state unless a command waits in it or is under way: a read
// request would drop the command.
void DimmRequestStateRead(TTOLKObject& object);
// Asks for a new read of the element's configuration memory unless edits of it wait to be
// written: the read would overwrite them.
void DimmRequestConfigRead(TTOLKElement& element);
