/*
 * Lets the user edit a channel's transmitted value set and send it through the gateway. ShowData
 * attaches the variant editor to a channel's element and HideData detaches it. A click on the
 * write button has the editor build the register words, which then go out as a page operation on
 * the form's session. EnableModbusControls sets that button from the state of the connection.
 */
#include "gui/devices/gateways/pcb_tdata_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <vector>

#include "core/devices/gateways/gatix_emulator_writes.h"
#include "core/model/language.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/devices/gateways/wexa_variant_editor.h"

namespace {
constexpr int32_t kDataType = 25;
}  // namespace

// The check box and button exist before the editor because its constructor takes both.
// Auto-default is off so that Enter elsewhere in the dialog cannot trigger a write.
TPCBTDataPage::TPCBTDataPage(std::shared_ptr<TGatixElementList> list)
    : TPCBChannelPage(GatixSetupPage::TData, "Gatix/Config/TDataSheet/Title", kGatixTransmittedData, std::move(list),
                      "TData") {
    TDataChMDInitBox = new QCheckBox(MDGroup);
    TDataChMDInitBox->setObjectName("TDataChMDInitBox");
    TDataChMDWriteButton = new QPushButton(MDGroup);
    TDataChMDWriteButton->setObjectName("TDataChMDWriteButton");
    TDataChMDWriteButton->setAutoDefault(false);
    TDataVar = new TWexaVariantEditor(MDGroup, TDataChMDInitBox, TDataChMDWriteButton, true);
    connect(TDataChMDWriteButton, &QPushButton::clicked, this, [this] { TDataChMDWriteButtonClick(); });
}

void TPCBTDataPage::FormShow(TPCBSetupForm& form) {
    TDataChMDWriteButton->setText(QString::fromStdString(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusTCPWrite")));
    TPCBChannelPage::FormShow(form);
}

std::string TPCBTDataPage::Caption(int32_t code) const { return " Z9T_Data (" + std::to_string(code) + ")"; }

std::pair<const char*, int32_t> TPCBTDataPage::TypeEntry() const { return {"Gatix/Config/TDataSheet/TDType0", kDataType}; }

void TPCBTDataPage::EnableModbusControls(bool Enable, bool ModbusConnectOK) {
    TDataChMDWriteButton->setEnabled(Enable && ModbusConnectOK);
}

void TPCBTDataPage::ShowData(TGatixElement& node) { TDataVar->setGatixElement(&node); }

void TPCBTDataPage::HideData() { TDataVar->setGatixElement(nullptr); }

void TPCBTDataPage::TDataChMDWriteButtonClick() {
    if (!form_) return;
    // Disabled before the start so that a second click cannot send again; a refused start restores
    // it below.
    TDataChMDWriteButton->setEnabled(false);
    const int32_t address = TDataVar->Values().getFirstMBAddr();
    const int32_t n = TDataVar->CreateTxData();
    // A negative count is clamped to 0, since the cast to size_t would turn it into a huge size.
    std::vector<uint16_t> words(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) TDataVar->Values().ExportRegData(words, false);
    TDataVar->grRefresh();
    GatixModbusSession& session = form_->Session;
    const bool started = form_->StartPageOperation(
        [&session, address, words] {
            return StartGatixEmulatorWrite(session, address, words, true, GatixTDataLogLine(address, words));
        },
        [] {});
    if (!started) TDataChMDWriteButton->setEnabled(form_->Session.ModbusConnectOK);
}
