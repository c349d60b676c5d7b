/*
 * Builds the gateway's configuration as XML lines, shows them in a read-only memo and saves them
 * to a file. FormShow has to run first, because it stores the form that both buttons need and
 * clears the previous result. Create then fills lines_, and Save writes those same lines.
 */
#include "gui/devices/gateways/pcb_xml_export_page.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_xml_export.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "gui/common/named_widgets.h"
#include "gui/devices/gateways/pcb_keyboard_page.h"
#include "gui/devices/gateways/pcb_listen_page.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

// Returns the first page of the wanted type, or null if the dialog has none; callers have to test
// the result.
template <class Page>
Page* FindPage(const TPCBSetupForm& form) {
    for (TPCBSetupPage* page : form.Pages())
        if (auto* found = dynamic_cast<Page*>(page)) return found;
    return nullptr;
}

}  // namespace

TPCBXmlExportPage::TPCBXmlExportPage() : TPCBSetupPage(GatixSetupPage::Export, "Gatix/Config/ExpSheet/Title") {
    setObjectName("tsExport");
    ExportCreateButton = NamedButton(this, "ExportCreateButton");
    ExportSaveButton = NamedButton(this, "ExportSaveButton");
    ExportMemo = Named(new QPlainTextEdit(this), "ExportMemo");
    ExportMemo->setReadOnly(true);
    ExportMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ExportMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExportCreateButton);
    buttons->addWidget(ExportSaveButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(ExportMemo, 1);
    connect(ExportCreateButton, &QPushButton::clicked, this, [this] { ExportCreateButtonClick(); });
    connect(ExportSaveButton, &QPushButton::clicked, this, [this] { ExportSaveButtonClick(); });
}

void TPCBXmlExportPage::FormShow(TPCBSetupForm& form) {
    form_ = &form;
    ExportCreateButton->setText(Lng("Gatix/Config/ExpSheet/GenBtn"));
    ExportSaveButton->setText(Lng("Gatix/Config/ExpSheet/SaveBtn"));
    ExportMemo->clear();
    lines_.clear();
    ExportSaveButton->setEnabled(false);
}

// The key and listen pages hand over their pending edits before Build reads the element; in the
// other order the document would lack them. A page that is not there is skipped.
void TPCBXmlExportPage::ExportCreateButtonClick() {
    if (!form_) return;
    if (TPCBKeyboardPage* keys = FindPage<TPCBKeyboardPage>(*form_)) keys->SubChApplyButtonClick();
    if (TPCBListenPage* listen = FindPage<TPCBListenPage>(*form_)) listen->StoreListenList();
    lines_ = GatixXmlExport::Build(ProjectElements(), *form_->Prvek);
    QStringList text;
    for (const std::string& line : lines_) text << QString::fromStdString(line);
    ExportMemo->setPlainText(text.join(QLatin1Char('\n')));
    ExportSaveButton->setEnabled(true);
}

// Writes lines_ and not the memo's text, so changes made after the last Create are not in the file
// until Create runs again. With no lines, nothing is saved.
void TPCBXmlExportPage::ExportSaveButtonClick() {
    if (!form_ || lines_.empty()) return;
    saver_.Run([this](const std::string& folder) { return GatixXmlSaveFile(lines_, form_->Prvek->ID, folder); },
               form_->windowTitle().toStdString());
}
