#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_emulator_channels.h"
#include "gui/devices/gateways/pcb_setup_page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TGatixElement;
class TGatixElementList;

// A channel page of the IP gateway dialog (percent emulators, transmitted data): the grid of
// the channels kept in step with the element's object, the channel group that edits the
// selected channel, and a Modbus data group that the page fills for the channel's data block.
class TPCBChannelPage : public TPCBSetupPage {
public:
    TPCBChannelPage(GatixSetupPage kind, std::string titleKey, const GatixChannelKind& channelKind,
                    std::shared_ptr<TGatixElementList> list, const char* prefix);

    void FormShow(TPCBSetupForm& form) override;
    void OKButtonClick(TPCBSetupForm& form) override;
    void AppVariantChanged(TPCBSetupForm& form) override;

    GatixEmulatorChannels& Channels() { return channels_; }
    // Redraws the grid from the channels, then the panel of the current row.
    void RedrawGrid();

    QTableWidget* Grid = nullptr;
    QGroupBox* ChGroup = nullptr;
    QLabel* ChDescLabel = nullptr;
    QLineEdit* ChDescEdit = nullptr;
    QLabel* ChTypeLabel = nullptr;
    QComboBox* ChTypeCombo = nullptr;
    QPushButton* DelButton = nullptr;
    QGroupBox* MDGroup = nullptr;

protected:
    // The data group for a channel with a data address.
    virtual void ShowData(TGatixElement& node) = 0;
    // The data group is hidden or its channel goes away: forget the node.
    virtual void HideData() {}
    // The type combo changed to an entry.
    virtual void TypeChosen(int32_t /*type*/) {}
    virtual std::string Caption(int32_t code) const = 0;
    // The type combo's one entry: its language key and channel type.
    virtual std::pair<const char*, int32_t> TypeEntry() const = 0;
    virtual const char* TypeLabelKey() const = 0;

    TPCBSetupForm* form_ = nullptr;

private:
    // The panel of grid row r (1-based); 0 or a row without node hides it.
    void SelectCell(int32_t r);
    void ChChange(bool typeChanged);
    void DelButtonClick();
    std::vector<GatixChannelTypeEntry> TypeEntries() const;

    std::shared_ptr<TGatixElementList> list_;
    GatixEmulatorChannels channels_;
    // The row the channel group edits; -1 while the page fills its controls.
    int32_t channelTag_ = -1;
};
