#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TEIOClass;
class TTOLKElement;
class TTOLKElements;
class TTOLKTxRec;

// How one link record is shown in a link grid: which device owns it at which index, a copy of
// its state and first 16 bytes, and its texts. A display follows its record by owner ID and
// index, so it survives the record list being rebuilt; when the record is gone the texts keep
// their last values and RecState is -1. Displays are chained through Next (each owns the next).
class TTOLKTxRecDisplay {
public:
    // `project` of a lookup: the devices searched for an owner or transmitter; nullptr means
    // the main project's devices.
    TTOLKTxRecDisplay(TTOLKTxRec* sTxRec, TEIOClass* nInput, const TTOLKElements* project = nullptr);
    ~TTOLKTxRecDisplay();
    TTOLKTxRecDisplay(const TTOLKTxRecDisplay&) = delete;
    TTOLKTxRecDisplay& operator=(const TTOLKTxRecDisplay&) = delete;

    void Clear();
    // -1 always; a null record or one without owner only clears (null) or leaves the display.
    int32_t SetRec(TTOLKTxRec* sTxRec, TEIOClass* nInput);
    // Refreshes the display from its record; -1 always.
    int32_t UpdateData(bool onlyChanges, TTOLKTxRec* nTxRec, TEIOClass* nInput);
    TTOLKTxRec* GetTxRec(TTOLKTxRec* nTxRec) const;
    // The link record at index aIndex (address div 16) of device aOutDevID; nTxRec is a hint
    // checked first, aDevice is used when it has the ID.
    static TTOLKTxRec* SearchTxRec(int32_t aOutDevID, int32_t aIndex, TTOLKTxRec* nTxRec, TTOLKElement* aDevice,
                                   const TTOLKElements* project = nullptr);
    int32_t BackgroundColor() const;
    void SetFcnFullText(const std::string& text);
    void SetDevObjNames(bool bOutNames, const std::string& nDevName, const std::string& nObjName);

    std::unique_ptr<TTOLKTxRecDisplay> Next;
    int32_t OutDevID = 0;
    int32_t Index = 0;
    TTOLKElement* OutDevice = nullptr;
    int32_t RecState = 0;
    std::array<uint8_t, 16> RecData{};
    int32_t InID = 0;
    std::string InDevName;
    std::string InObjName;
    std::string OutDevName;
    std::string OutObjName;
    int32_t OutChMask = 0;
    int32_t bkColorIndex = 0;
    uint32_t FcnImageIndex = 0;
    std::string FcnInState;
    std::string FcnText;
    std::string FcnFullText;
    bool Changed = false;
    intptr_t Tag = 0;
    std::string ExtString;
    // The extra column's object, not owned.
    void* ExtObject = nullptr;
    int32_t GridRow = 0;

private:
    const TTOLKElements* project_ = nullptr;
};

// Frees a chain of displays iteratively (each display owns the next one).
void FreeTxRecDisplayChain(std::unique_ptr<TTOLKTxRecDisplay>& head);
