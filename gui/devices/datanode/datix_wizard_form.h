#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_preset.h"
#include "core/devices/datanode/datix_preset_folder.h"
#include "core/devices/datanode/datix_wizard_data.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class LanguageDocument;

// The preset wizard of the data node: lists the presets of the preset folder, shows the parts
// of the chosen one that the node can take, saves the node as a new preset and, on OK, applies
// the checked parts to Data (the record list in place, the blocks in Data's own copy).
class TDatixWizardForm final : public QDialog {
    Q_OBJECT
public:
    TDatixWizardForm(QWidget* parent, const TDatixWizardData& data);
    ~TDatixWizardForm() override;

    // Reads the folder again (a double click on the list).
    void WizardsGroupDblClick();
    // Shows the parts of the preset in that row of the list.
    void WizardsListClick(int row);
    // Checks or unchecks every part.
    void WizardDataSelectAllBtnClick(bool check);
    // Saves the node as a new preset: the file from the file dialog, then its name.
    void CreateNewWizardBtnClick();
    // Writes the preset file of Data, asking for the name; nothing when that is cancelled.
    void SavePreset(const std::string& fileName);
    void OKButtonClick();

    TDatixWizardData Data;

    // Asks for the new preset's name; a test answers in place of the input box.
    std::function<std::optional<QString>(const QString& title, const QString& prompt)> AskText;

    QGroupBox* WizardsGroup = nullptr;
    QListWidget* WizardsList = nullptr;
    QPushButton* CreateNewWizardBtn = nullptr;
    QGroupBox* WizardDataGroup = nullptr;
    QListWidget* WizardDataList = nullptr;
    QPushButton* SelectAllBtn = nullptr;
    QPushButton* UnselectAllBtn = nullptr;
    QCheckBox* ClearBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void BuildControls();
    void FillTexts();
    void ShowParts(bool shown);
    std::string DamagedText(const std::string& fileName, const std::string& error) const;
    const LanguageDocument* Lng() const;

    std::vector<TDatixPresetEntry> entries_;
    TDatixPreset preset_;
};
