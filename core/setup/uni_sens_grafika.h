#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/model/sens_panel.h"

class TTOLKObject;
class TTOLKTxRec;

// A point of the panel's layout.
struct TSensPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// The controls whose texts the panel's condition captions quote.
enum class TSensControl {
    BSOn1Box,
    BSOff1Box,
    BSOn2Box,
    BSOff2Box,
    BSOff12Box,
    BSOn12Box,
    P0Ch1Radio,
    P0Ch2Radio,
    P0StateRadio,
    P0ConvertCombo,  // the selected item
};

// The transmitter panel of a link: it owns the transmitter half (bytes 0-6) of a link record
// while a receiving device's link dialog is open, and words that half and a channel's last
// message as texts. This is the panel's model; the setup framework's gui derives the panel
// with its controls and condition editors from it (built through ISensPanelPort). The class
// functions serve without a panel.
class TUniSensGrafika : public ISensPanel {
public:
    // Takes record bytes 0-7 as the working copy (zero without a record); Init stays set until
    // the panel fills its controls.
    explicit TUniSensGrafika(TTOLKObject* ASensObj = nullptr, TTOLKTxRec* ATxRec = nullptr);

    // Text of one condition of the working copy: 0..15 a mask of buttons or states, -1..-3 the
    // kinds of value conditions; empty when the condition cannot occur.
    std::string GetSensText(int32_t TextIndex) override;

    // Writes the working copy into the panel's record (the record's flag nibble stays) and
    // gives 1; another record or object is given a new transmitter half and gives 0. Null
    // arguments stand for the panel's own.
    int32_t TxRecUpdate(TTOLKObject* aSensObj, TTOLKTxRec* aTxRec);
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

protected:
    // The text of a control as the condition captions quote it; the panel answers from its
    // controls. Without controls: the boxes' first captions, nothing for the others.
    virtual std::string ControlText(TSensControl control) const;
    // Shows the group caption.
    virtual void SetGroupCaption(const std::string& /*caption*/) {}
};
