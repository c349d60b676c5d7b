#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/sbcgate_channel_picker.h"
#include "core/devices/gateways/sbcgate_pid.h"
#include "core/devices/gateways/sbcgate_sitemap.h"
#include "core/devices/gateways/sbcgate_z9ch.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TOPENHABITEM;
class TTOLKElement;
class TTOLKObject;

// The setup dialog of the single-board gateway: the installer picks the project's radio
// channels the gateway translates, adjusts their data points and openHAB items in the
// advanced view and exports the gateway's configuration file and openHAB items file.
// Nothing but the device label is stored in the project: every opening starts empty.
class TSbcgateSetupForm final : public QDialog {
    Q_OBJECT
public:
    TSbcgateSetupForm(QWidget* owner, TTOLKElement& element);
    ~TSbcgateSetupForm() override;

    void setVisible(bool visible) override;

    void FormShow();
    void ShowAdvanced(bool HideButton, bool Show);
    void FillSbcgateListenList();
    void FillSbcgateDestList();
    void FillAddCombo();
    void FillChannelList();
    void FillSiteMapList();
    // Writes both files ("bexgate.config" in the work folder without a name); a failure is
    // shown and the dialog stays open. Whether both were written.
    bool ExportConfig(const std::string& FileName);

    void chViewListClick();
    void chAddButtonClick();
    void chSelPIDsListClick();
    void chSelPIDsetBtnClick(QObject* sender);
    void OHItemAddComboChange();
    void OKButtonClick();

    // How the dialog reads the modifier keys and asks for a text; tests replace them.
    std::function<bool()> ShiftKeyDown;
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> InputQuery;
    // How a channel's object is found by its object address.
    std::function<TTOLKObject*(int32_t)> FindObject;

    TTOLKElement* Prvek;
    bool ChangeLabels = false;
    bool ShiftDown = false;
    TSBCGATEPIDList PIDs;
    TSBCGATEZ9CHList z9Channels;
    std::unique_ptr<TOPENHABSITEMAP> OpenHABSiteMap;
    // Items made in the item list; they belong to no data point.
    std::vector<std::unique_ptr<TOPENHABITEM>> FreeItems;
    // The data point the data-point group shows; nullptr for none.
    TSBCGATEPID* SelectedPoint = nullptr;

    // --- left panel ---
    QWidget* LeftPanel;
    QTabWidget* PageControl1;
    QWidget* tsUvod;
    QLabel* UvodLabel;
    QWidget* tsListen;
    QListWidget* ListenCheckList;
    QWidget* tsDEST;
    QListWidget* DestList;
    QWidget* tsZ9ch;
    QGroupBox* chViewGroup;
    QListWidget* chViewList;
    QGroupBox* chAddGroup;
    QComboBox* chAddCombo;
    QPushButton* chAddButton;
    QLabel* chTSVLabel;
    QWidget* BtnsPanel;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* AdvanceBitBtn;
    QPushButton* TSVExportButton;
    QGroupBox* ElementGroup;
    QLabel* ElementLabel;
    QLineEdit* LabelEdit0;

    // --- right panel (advanced view) ---
    QWidget* RightPanel;
    QGroupBox* chSelPIDGroup;
    QTabWidget* PageControl2;
    QWidget* tsChSelPIDCfg;
    QSpinBox* chSelPIDIndexEdit;
    QComboBox* chSelPIDTypeCombo;
    QComboBox* chSelPIDRWCombo;
    QLabel* chSelPIDOwnerLabel;
    QComboBox* chSelPIDOwnerCombo;
    QLabel* chSelPIDChangeMaskLabel;
    QComboBox* chSelPIDChangeMaskCombo;
    QLineEdit* chSelPIDPrefixEdit;
    QLineEdit* chSelPIDPostFixEdit;
    QLineEdit* chSelPIDMinEdit;
    QLineEdit* chSelPIDMaxEdit;
    QLineEdit* chSelPIDStepEdit;
    QLineEdit* chSelPIDResolutionEdit;
    QLineEdit* chSelPIDScaleEdit;
    QPushButton* chSelPIDWriteButton;
    QWidget* tsChSelPIDQzXml;
    QCheckBox* chSelPIDLogBox;
    QCheckBox* chSelPIDQzXmlEnabledBox;
    QSpinBox* chSelPIDQzXmlEIDEdit;
    QComboBox* chSelPIDQzXmlTypeCombo;
    QLineEdit* chSelPIDQzXmlNameEdit;
    QLineEdit* chSelPIDQzXmlRangeEdit;
    QPushButton* chSelPIDsetBtn;
    QWidget* tsChSelPIDOHI;
    QCheckBox* chSelPIDOHIEnabledBox;
    QSpinBox* chSelPIDOHIPIDRDEdit;
    QSpinBox* chSelPIDOHIPIDWREdit;
    QComboBox* chSelPIDOHIItemTypeCombo;
    QLineEdit* chSelPIDOHINameEdit;
    QLineEdit* chSelPIDOHITextEdit;
    QLineEdit* chSelPIDOHIIconEdit;
    QLineEdit* chSelPIDOHIGroupEdit;
    QLineEdit* chSelPIDOHIActEdit;
    QPushButton* chSelPIDOHIWriteButton;
    QGroupBox* GroupBox1;
    QTabWidget* PageControl3;
    QWidget* tsSelChPIDs;
    QListWidget* chSelPIDsList;
    QWidget* tsOHI;
    QListWidget* OHItemList;
    QWidget* Panel2;
    QComboBox* OHItemAddCombo;
    QWidget* tsOHSiteMaps;
    QListWidget* OHSiteMapList;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLeftPanel();
    void BuildRightPanel();
    QWidget* BuildPIDPage();
    QWidget* BuildQzXmlPage();
    QWidget* BuildOHIPage();
    void ShowItemControls(bool shown);
    // The add list the combo shows, entry for entry.
    std::vector<SbcgateListEntry> listen_;
    std::vector<SbcgateListEntry> addList_;
    std::vector<QWidget*> itemControls_;
    bool shown_ = false;
    bool ownerComboFilled_ = false;
    bool advanced_ = false;
};
