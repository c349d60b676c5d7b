#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TTOLKInitElement;

// The filter text of the virtual device dialog: "type filter[=device name]". A type filter of
// "#" (or a blank) and six hex digits also names the real device the first new device stands for.
class TVirtualDeviceFilter {
public:
    static constexpr int kMaxNameChars = 200;

    // Reads the edit's text; true when the type filter changed.
    bool Read(const std::string& text);
    // Before each Create: the real ID the type filter in force names, also when an earlier Create
    // used it up. While the text names it, a further device is not made without it in silence:
    // the planned device holding it is named instead.
    void OfferRealIDAgain();

    std::string deviceTypeFilterStr;   // the type filter in force
    std::string devicePresetNameStr;   // the name part, at most 200 characters
    int32_t deviceRealIDfromFilter = 0;
};

// The device ID in a type filter "#xxxxxx" (or " xxxxxx"); 0 when there is none, it does not
// read or its family is below $04.
int32_t RealIDFromTypeFilter(const std::string& typeFilter);

// Which registry rows a type list offers.
struct TVirtualDeviceOffer {
    int32_t classFilter = 0;       // 0: every class type
    bool factoryOnly = true;       // only rows with initial data and a description not starting with "?"
    int32_t groupFilter = 255;     // group bits; 255: every group
    std::string typeFilter;        // empty: no filter
};

// A row with initial configuration data whose description is not a fallback's ("?...").
bool IsFactoryRow(const TTOLKInitElement& row);
// Whether a registry row is offered under the program's feature mask and the offer's filters.
bool VirtualDeviceRowOffered(const TTOLKInitElement& row, const TVirtualDeviceOffer& offer);
// The offered rows in registry order.
std::vector<TTOLKInitElement*> OfferedVirtualRows(const TVirtualDeviceOffer& offer);

// A list entry of a row: "!" for a non-factory row, the display name, for a preset a "\r>> "
// line with the description (or "P" and the template number), with debugID a "\r (IDbits)" line.
std::string VirtualDeviceEntryText(const TTOLKInitElement& row, bool debugID);
// The caption of a row's information group.
std::string InitRowInfoCaption(const TTOLKInitElement& row);
// The information memo's lines of a row.
std::vector<std::string> InitRowMemoLines(const TTOLKInitElement& row);
