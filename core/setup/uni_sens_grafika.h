#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/model/sens_panel.h"
#include "core/setup/sens_panel_view.h"

class TTOLKObject;
class TTOLKTxRec;

// A point of the panel's layout.
struct TSensPoint {
    int32_t X = 0;
    int32_t Y = 0;
    // A zero coordinate takes this point's; a non-zero one is kept here.
    void TakeOrKeep(int32_t& x, int32_t& y) {
        if (x == 0) x = X;
        else X = x;
        if (y == 0) y = Y;
        else Y = y;
    }
};

// The transmitter panel of a link: it owns the transmitter half (bytes 0-6) of a link record
// while a receiving device's link dialog is open, lets the user edit its condition, and words
// that half and a channel's last message as texts. The panel's controls are kept here as a view
// (TSensControls): the condition editors fill it from the working copy and turn the user's
// changes into working-copy bytes; the setup framework's gui derives the drawn panel from this
// class (built through ISensPanelPort). The class functions serve without a panel.
class TUniSensGrafika : public ISensPanel {
public:
    // The change handler a control is given by the editor that lays it out.
    using TSensChangeHandler = void (TUniSensGrafika::*)(TSensControl Sender);

    // Takes record bytes 0-7 as the working copy (zero without a record) and creates the
    // panel's controls in the host; Init stays set until the panel fills its controls.
    explicit TUniSensGrafika(TTOLKObject* ASensObj = nullptr, TTOLKTxRec* ATxRec = nullptr,
                             const TSensHost& host = {});

    // Stores the display code and the language path and lays out the group's editor: the
    // display code, or -1 for a group without editor (only the frame shows).
    int32_t SetSensType(int32_t aSensType, const std::string& aLngPath) override;
    // Fills the group's editor from the working copy and shows the frame; 0.
    int32_t Show(int32_t aMode) override;
    // Shows a device picture (empty name: "Img/NoFoto.bmp"; a relative name is taken in the
    // program folder) aAspect100 percent as wide as high: 1, or 0 when there is no such picture.
    int32_t LoadPicture(const std::string& aFileName, int32_t aAspect100) override;
    // Text of one condition of the working copy: 0..15 a mask of buttons or states, -1..-3 the
    // kinds of value conditions; empty when the condition cannot occur.
    std::string GetSensText(int32_t TextIndex) override;

    // The user changed the control (its view already holds the new check, text or
    // selection): the working copy follows, the editor refills and the change is raised.
    void ControlChanged(TSensControl Sender);
    // The user left the control: a number edit shows what is stored, whatever text was left in it.
    void ControlLeft(TSensControl Sender);
    // The host panel got a new client size: the frame and the picture follow.
    void HostResized(int32_t clientWidth, int32_t clientHeight);

    // Writes the working copy into the panel's record (the record's flag nibble stays) and
    // gives 1; another record or object is given a new transmitter half and gives 0. Null
    // arguments stand for the panel's own.
    int32_t TxRecUpdate(TTOLKObject* aSensObj, TTOLKTxRec* aTxRec) override;
    // Raises the transmitter element's SensOnChange and sets the group caption (the link
    // debug view's dump, or empty).
    void DoSensChange();
    // The group caption under the link debug view: the working copy and the reported bits.
    std::string DebugCaption() const;
    // A double click on the group switches the debug caption.
    void GroupDblClick() { GroupTag ^= 1; }
    // Screen scale from the dots per inch of the panel's window.
    void UpdateDpiScale(int32_t dotsPerInch);
    int32_t ScaleDpi(int32_t v) const { return hDPIscale == 100 ? v : v * hDPIscale / 100; }
    // Group box height (+ 10 when addTen); the host follows (at least 370 wide) and the
    // picture is fitted into the frame's right end.
    void SetGroupHeight(int32_t height, bool addTen);

    TSensControlView& Control(TSensControl c) { return Controls[static_cast<size_t>(c)]; }
    const TSensControlView& Control(TSensControl c) const { return Controls[static_cast<size_t>(c)]; }

    // The group code typed by the user: a number 0..65535, else its digits ("#" or "$" first:
    // hexadecimal), at most 65535; nothing for a text without such digits, which stores nothing.
    static std::optional<int32_t> ParseGroupCode(const std::string& text);

    // ---- class functions ----
    // The transmitter half of a new link for aSensObj: the object's group; -2 without object,
    // record or group; -1 for a group without a default condition (bytes 0-3 written).
    static int32_t TxRecNew(TTOLKObject* aSensObj, TTOLKTxRec* aTxRec);
    // The picture file of a device in the program folder's "Img", empty when there is none.
    static std::string GetDefImgFile(int32_t nID, bool Alt, int32_t Varianta);
    // Text of the input condition of the record for the transmitter object Kanal.
    static std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec, int32_t aSensType,
                                     const std::string& aLngPath);
    // Text of the state a channel's last message reported; "?" for a short or foreign message.
    // DataLength -1: byte 0 gives the count that follows it.
    static std::string DejPopisStavuKanalu(TTOLKObject* Kanal, std::span<const uint8_t> MsgData, int32_t DataLength,
                                           int32_t aSensType, const std::string& aLngPath);
    // Name of byte B (index below 256) or of bit N of byte B (index B * 256 + N) of a data
    // transmitter; aShowMode bits: 0 the name, 4 " - " before it, 8 the bit number, 12 "B" + B.
    static std::string GetDataName(int32_t aByteBitIndex, int32_t aShowMode, TTOLKObject* aDataObject,
                                   int32_t aSensType, const std::string& aLngPath);
    // Bits 7..0 as onstring/offstring, then "b".
    static std::string BitMaskToString(int32_t value, const std::string& onstring, const std::string& offstring);
    // Text of a contact-state mask; -1 the state caption.
    static std::string PxStateString(int32_t aType, int32_t aBtMask);
    // Text of a four-bit button or contact mask by the layout of the display code.
    static std::string BSBtMaskDesc(int32_t aSensType, int32_t aBtMask, const std::string& aLngPath);
    // As BSBtMaskDesc, for the converter's items; aWhen has no effect.
    static std::string CSMaskDesc(int32_t aSensType, int32_t aBtMask, const std::string& aLngPath, bool aWhen);

    TTOLKObject* SensObj = nullptr;
    TTOLKTxRec* TxRec = nullptr;
    bool Init = true;
    // Bytes 0-7 of the record; the editors change 4-6, TxRecUpdate writes 0-6 back.
    std::array<uint8_t, 11> ActTxRecData{};
    uint32_t SensType = 0;
    std::string LngPath;
    int32_t SensUniType = 0;
    int32_t SensBtn = 0;
    bool ShowWarning = true;
    // The group box, as the change event's sender (set by the gui), and its tag (bit 0: debug caption).
    void* SensGroup = nullptr;
    int32_t GroupTag = 0;
    int32_t hDPIscale = 100;
    int32_t defDeltaTopBox = 20;
    int32_t defDeltaTopCombo = 30;
    int32_t BSLeftTop = 0;
    TSensPoint BSRefBoxPoint;
    TSensPoint BSConvertLeftTop;
    int32_t BSBottom = 0;
    int32_t BSCodeMaska = 0;
    int32_t AVHodnota = 0;
    int32_t AVCSMask = 0;
    int32_t DataCntMin = 0;
    int32_t DataCntMax = 0;
    TSensControls Controls;
    TSensFrameView Frame;

protected:
    // The text of a control as the condition captions quote it: its caption, the selected
    // item of a combo box.
    virtual std::string ControlText(TSensControl control) const;
    // Shows the group caption.
    virtual void SetGroupCaption(const std::string& caption) { Frame.Caption = caption; }
    // Loads the picture file (which exists) into the picture control; false when it is no picture.
    virtual bool LoadImageFile(const std::string& /*path*/) { return true; }
    // Dots per inch of the screen the panel is on now.
    virtual int32_t ScreenDotsPerInch() const { return dotsPerInch_; }
    // Width a condition box needs for its caption in the drawn font; 0 when nothing is drawn.
    virtual int32_t CaptionWidth(TSensControl /*box*/) const { return 0; }

    // ---- layout shared by the editors ----
    // The title's bottom + 10, or 40 without a title.
    int32_t FirstRowTop() const;
    // The control's top + height + gap.
    int32_t ControlBottom(TSensControl control, int32_t gap) const;
    // Gives the control its change handler.
    void SetHandler(TSensControl control, TSensChangeHandler handler) {
        Handlers[static_cast<size_t>(control)] = handler;
    }
    // Checks a radio button and unchecks the others of its choice, as a click would.
    void CheckRadio(TSensControl radio);

    // ---- button and contact items (shared by every editor) ----
    // Places the six condition boxes at (X0, Y0) (0: where they were last): flags bits 0-5
    // enable, bits 8-13 show them, bit 7 exchanges on and off for an odd layout code, bits
    // 16-21 the layout code. The columns are at least as wide as the captions shown need.
    // Gives the bottom of what was placed (BSBottom).
    int32_t ArrangeStateBoxes(int32_t X0, int32_t Y0, TSensChangeHandler handler, int32_t flags);
    // Builds and selects the converter combo at (X, Y) (0: where it was last): A bits 0-1 the
    // mask and inversion items, 2-3 the compliance items, 4-7 the item to select (2: the
    // compliance item of the working mask). The next free top.
    int32_t FillConvertCombo(int32_t X, int32_t Y, TSensChangeHandler handler, int32_t A);
    // The selected converter code ANDed with mask; negative when nothing is selected.
    int32_t ConvertComboCode(int32_t mask) const;
    // The bits of byte 4 a condition box stands for (the either-items both of theirs); 0 for
    // any other control.
    static uint8_t BoxBits(TSensControl box);
    // Checks the six boxes by a four-bit mask of kind 0 (mask), 1 (inversion) or 2
    // (compliance) and computes SensBtn and SensUniType; the new SensUniType.
    int32_t SetStateBoxes(int32_t kind, int32_t mask);
    // The group code controls for the percent editor from top; the next free top.
    int32_t SetupGroupCodeControls(int32_t top, int32_t code, TSensChangeHandler handler);

    // ---- button and contact editor (groups 0-3) ----
    int32_t BuildButtonPanel();
    void ShowButtonPanel();
    void ButtonPanelChange(TSensControl Sender);

    // ---- data-byte editor (groups 9 and 14) ----
    // Text of a byte index (full: with the header's description and the byte's name).
    std::string DataByteName(int32_t index, bool full) const;
    // Text of a compare value or bit mask: value bits 0-7, its byte index from bit 8 on.
    std::string DataValueText(int32_t value, bool bitMode, bool withNames) const;
    int32_t BuildDataPanel();
    void ShowDataPanel();
    void DataPanelChange(TSensControl Sender);

    // ---- percent-value editor (groups 4 and 7) ----
    int32_t BuildPercentPanel();
    void ShowPercentPanel();
    void PercentPanelChange(TSensControl Sender);
    // Selects the item of P0ConvertCombo whose value is v; nothing when there is none.
    void SelectConvertItem(int32_t v) { Control(TSensControl::P0ConvertCombo).SelectValue(v); }

    // ---- analog-value editor (groups 5 and 6) ----
    int32_t BuildValuePanel();
    void ShowValuePanel();
    void ValuePanelChange(TSensControl Sender);
    // The value clamped by the display code's value range; a negative real also to 0 unless
    // the receiving device takes negative thresholds. False when the value was changed.
    bool CheckIntRange(int64_t& v) const;
    bool CheckFloatRange(double& x) const;
    // The typed threshold as its code; nothing for a text that is no number (it stores nothing,
    // and the refill shows what is stored). A value the range changed empties the edit (outside
    // Init; a real's partial number stays), so that the refill shows what is stored.
    std::optional<int32_t> EncodeIntValue(const std::string& text);
    std::optional<int32_t> EncodeFloatValue(const std::string& text);
    // The stored threshold as the edit shows it.
    std::string ThresholdText() const;
    // The threshold edit shows the stored value once the user leaves it.
    void LeaveValueEdit();
    // True while the typed text may still become a number ("", "-", "0,", "-0." ...).
    static bool IsPartialNumber(const std::string& text);

    // The frame grows to hold every control shown (it never shrinks while the panel lives);
    // the picture shows where it covers none of them.
    void FitGroupToShownControls();

    std::array<TSensChangeHandler, kSensControlCount> Handlers{};

private:
    // A change of a group code control writes the code into bytes 5 and 6; false for any
    // other control.
    bool TakeGroupCode(TSensControl Sender);
    // The group code controls shown by the display code's mode (none for mode 0).
    void ShowGroupCodeControls(int32_t mode, TSensChangeHandler handler);
    // The working copy's group code into the group code controls.
    void ShowGroupCode(int32_t mode);
    // The code edit shows the stored code once the user leaves it, unless its text says that code.
    void LeaveGroupCodeEdit();
    // The controls of Create, hidden, at their first places.
    void CreateControls(const TSensHost& host);
    // Picture in the frame's right end while it fits there.
    void PlacePicture();

    TSensMetrics metrics_;
    int32_t dotsPerInch_ = 96;
    // A picture was loaded (it shows while it fits).
    bool pictureLoaded_ = false;
    // The threshold edit was emptied for a value its range changed: the refill writes it.
    bool refillValueEdit_ = false;
};
