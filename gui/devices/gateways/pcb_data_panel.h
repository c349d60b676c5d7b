#pragma once
#include <QGroupBox>

#include <cstdint>
#include <string>

#include "core/devices/gateways/gatix_object_grids.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TPCBSetupForm;

// The colours of a data panel's edits: neutral (the window colour, silver for read-only
// edits), edited and not yet written, read or written, failed.
enum class DataEditColour { Neutral, Silver, Edited, Good, Failed };
void PaintDataEdit(QLineEdit* edit, DataEditColour colour);
DataEditColour DataEditColourOf(const QLineEdit* edit);

// The data panel beside an object grid of the IP gateway dialog: the live data block of the
// gateway object the selected row is assigned to. Reads and writes run as the dialog's
// operations; the panel never takes the gateway's lock.
class TPCBDataPanel : public QGroupBox {
public:
    TPCBDataPanel(const char* prefix, GatixGridKind kind, QWidget* parent);

    void Attach(TPCBSetupForm& form) { form_ = &form; }
    // The panel for a grid row (null: none); header is the grid's column-1 header.
    virtual void ShowRow(const GatixGridRow* row, const std::string& header) = 0;

    QLabel* DeviceLabel = nullptr;
    QLabel* IDLabel = nullptr;
    QLabel* CommStateAddrLabel = nullptr;
    QLineEdit* CommStateEdit = nullptr;
    QPushButton* ReadDataButton = nullptr;

protected:
    // Label, edit and button named with the panel's prefix ("Relay" + "IDLabel").
    QLabel* NewLabel(const char* name, const QString& text = QString());
    QLineEdit* NewEdit(const char* name, bool readOnly);
    QPushButton* NewButton(const char* name, const char* textKey);
    // The common head: device and ID labels, the communication state row.
    void BuildHead();

    // Reads the data block at the shown address, then ShowRead (nothing without an address).
    void ReadBlock();
    // The block read (ok) or not: the panel shows the registers or marks the failure.
    virtual void ShowRead(int32_t /*A*/, bool /*ok*/) {}

    // The number in the communication address label; -1 when it is none.
    int32_t ShownAddress() const;
    // Step 2 of showing a row: the same object again (by ID or address) makes the edits neutral.
    bool SameObjectShown(int32_t id, int32_t A) const;
    // The head for a row that stands for nothing.
    void ShowNothing(const std::string& header);
    // The head for an object: device text, ID, address.
    void ShowHead(const GatixGridRow& row, int32_t id, int32_t A);

    int32_t Type() const { return GatixGridObjType(kind_); }
    int32_t DataStep() const;
    std::string RegHex(int32_t reg) const;
    uint32_t Reg(int32_t reg) const;

    TPCBSetupForm* form_ = nullptr;
    GatixGridKind kind_;
    QGridLayout* body_ = nullptr;
    int nextRow_ = 0;
    // Set while the panel itself fills its edits, so that only the user's edits count as edits.
    bool filling_ = false;

private:
    const char* prefix_;
};

// The panel of a grid kind, owned by parent.
TPCBDataPanel* NewPCBDataPanel(GatixGridKind kind, QWidget* parent);
// The relay, blind and dimmer panels (null for another kind).
TPCBDataPanel* NewReceiverDataPanel(GatixGridKind kind, QWidget* parent);
