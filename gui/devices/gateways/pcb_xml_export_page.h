#pragma once
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_export_file.h"
#include "gui/devices/gateways/pcb_setup_page.h"

class QPlainTextEdit;
class QPushButton;

// The export page of the gateway's alternative hardware mode: the gateway's configuration as
// an XML document, built into the memo and saved as "Z9GATIX_" + ID + ".xml".
class TPCBXmlExportPage final : public TPCBSetupPage {
public:
    TPCBXmlExportPage();

    void FormShow(TPCBSetupForm& form) override;

    // Applies the key list and stores the listen list first, so that the document shows what
    // the pages hold; then enables Save.
    void ExportCreateButtonClick();
    void ExportSaveButtonClick();

    QPushButton* ExportCreateButton = nullptr;
    QPushButton* ExportSaveButton = nullptr;
    QPlainTextEdit* ExportMemo = nullptr;

private:
    TPCBSetupForm* form_ = nullptr;
    std::vector<std::string> lines_;
    GatixExportSaver saver_;
};
