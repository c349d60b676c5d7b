#pragma once
#include <QObject>

#include <array>
#include <cstdint>

#include "core/devices/gateways/gatix_wexa_variant.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The value-set editor's window: eleven columns in a group box, one per register (name,
// address, the word in hex and as a signed number), with the group's initial-message box,
// write button and the developer's preset combo. An edit is stored as it is typed when it
// parses; a text that does not parse stays pending and gives way to the stored value when the
// edit is left.
class TWexaVariantEditor final : public QObject {
public:
    // Builds the columns into the group, above a row that holds the preset combo, the box
    // and the button.
    TWexaVariantEditor(QGroupBox* group, QCheckBox* initBox, QPushButton* button, bool bTData);

    TTOLKWexaVariant& Values() { return values_; }
    const TTOLKWexaVariant& Values() const { return values_; }

    // Binds a node: the labels name its registers, columns beyond its block are hidden.
    // 1 when bound, 0 for null or the node bound already.
    int32_t setGatixElement(TGatixElement* nElm);
    // Commits the edit being typed, then the words to send; their number.
    int32_t CreateTxData();
    // All columns from the words.
    void grRefresh();

    struct Column {
        QLabel* Name = nullptr;
        QLabel* Addr = nullptr;
        QLineEdit* Hex = nullptr;
        QLineEdit* Value = nullptr;
    };
    const std::array<Column, TTOLKWexaVariant::kWords>& Columns() const { return columns_; }
    QComboBox* PresetCombo() const { return presetCombo_; }
    QCheckBox* InitBox() const { return initBox_; }

private:
    void grInit();
    // One column from its word; the edit being typed keeps its text unless forced.
    void grValueUpdate(int32_t aIndex, bool bForced);
    // Stores what the control holds; true when stored.
    bool SetValBySender(QObject* sender);
    void EditChange(QObject* sender);
    void EditExit(QObject* sender);
    // The column of an edit and whether it is the hex edit; -1 when it is none of them.
    int32_t ColumnOf(const QObject* edit, bool& hex) const;

    TTOLKWexaVariant values_;
    QGroupBox* group_;
    QCheckBox* initBox_;
    QPushButton* button_;
    QComboBox* presetCombo_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::array<Column, TTOLKWexaVariant::kWords> columns_{};
    // Set while the editor fills its controls.
    bool grNowUpdate = false;
    // The edit whose text was typed and not yet stored.
    QObject* grLastChange = nullptr;
};
