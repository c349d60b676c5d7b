#include "gui/main/main_form.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QStatusBar>
#include <QString>
#include <QTimer>

#include <memory>

#include "core/app/app_setup.h"
#include "gui/app/qt_project_places_port.h"
#include "core/app/project_file.h"
#include "core/app/init_element.h"
#include "core/app/view_filter_settings.h"
#include "core/devices/device_template_list.h"
#include "core/model/language.h"
#include "core/model/lng_cache.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "gui/app/form_start_size.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.StartTimeLogAdd("MFC - start");
    if (!setup.LoadLNG(false)) {
        setup.ShowErrorMsgLNG();
        return;
    }
    ApplyMainFormStartSize(setup.MainFormStartSize, *this, false);
    setWindowTitle(QString::fromStdString(LngTextDef(nullptr, "MainForm/Caption", ProductTitleText(true))));
    Ctx().lngCache = std::make_unique<TLngCache>(500);
    statusBar();
    Ctx().deviceTemplates.Items.clear();
    comKernel_ = std::make_unique<TRF868ComKernel>();
    setup.AddSettingsParticipant(ComKernelSettingsParticipant(*comKernel_));
    comKernelTimer_ = new QTimer(this);
    comKernelTimer_->setInterval(10);
    connect(comKernelTimer_, &QTimer::timeout, this, [this] { comKernel_->AutomatTimerTimer(); });
    comKernelTimer_->start();
    CreateRadioKernels();
    AddViewFilterSettings(setup);
    TTOLKProjectFile::InstallSettings();
    TTOLKProjectFile::InitMainProject();
    Ctx().snifferKernel = snifferKernel_.get();  // decodes the log lines of opened projects
    Ctx().SetProjectPlacesPort(std::make_unique<TQtProjectPlacesPort>(this));
    splashTimer_ = new QTimer(this);
    splashTimer_->setInterval(100);
    connect(splashTimer_, &QTimer::timeout, this, &TMainForm::SplashTick);
    built_ = true;
    setup.StartTimeLogAdd("MFC - fin");
}

// The message layer on the communication kernel and the session kernel on the message layer:
// the layer hands the session's replies to the session kernel, which sends its frames
// through the layer.
void TMainForm::CreateRadioKernels() {
    snifferKernel_ = std::make_unique<TRF868SnifferKernel>(comKernel_.get());
    tolkKernel_ = std::make_unique<TTOLKKernel>(Ctx().programFile);
    TTOLKKernel* session = tolkKernel_.get();
    TRF868SnifferKernel* layer = snifferKernel_.get();
    layer->OnRMMessage = [session](TRF868SnifferKernel& sender, TTOLKMessage* msg) { session->ProcessMsg(&sender, msg); };
    session->RMSendCmd = [layer](TTOLKMessage* msg) { return layer->RMSendCmd(msg); };
    // Devices found by the search or heard while listening enter the project through the session kernel.
    layer->OnSearchFound = [session](TRF868SnifferKernel* sender, int32_t id, uint8_t rssi, TTOLKMessage* msg,
                                     int32_t type) { return session->NewIDProcess(sender, id, rssi, msg, type); };

    snifferTimer_ = new QTimer(this);
    snifferTimer_->setInterval(10);
    connect(snifferTimer_, &QTimer::timeout, this, [this] { snifferKernel_->RxTimerTimer(); });
    snifferTimer_->start();
    tolkTimer_ = new QTimer(this);
    tolkTimer_->setInterval(tolkKernel_->ProcessTimer.Interval);
    connect(tolkTimer_, &QTimer::timeout, this, &TMainForm::TolkKernelTick);
    tolkTimer_->start();
}

void TMainForm::TolkKernelTick() {
    tolkKernel_->ProcessTimerTimer();
    if (tolkTimer_->interval() != tolkKernel_->ProcessTimer.Interval)
        tolkTimer_->setInterval(tolkKernel_->ProcessTimer.Interval);
}

TMainForm::~TMainForm() {
    if (!comKernel_) return;
    comKernelTimer_->stop();
    snifferTimer_->stop();
    tolkTimer_->stop();
    if (HasCtx() && Ctx().appSetupObject) Ctx().appSetupObject->RemoveSettingsParticipant("Setup");
    // The layer points at the session kernel's frame record: let go of it first.
    snifferKernel_->OnRMMessage = nullptr;
    snifferKernel_->OnSearchFound = nullptr;
    snifferKernel_->pRMCmdMsg = nullptr;
    if (HasCtx()) Ctx().snifferKernel = nullptr;
    tolkKernel_.reset();
    snifferKernel_.reset();
    comKernel_.reset();
    if (HasCtx()) TTOLKProjectFile::FreeMainProject();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_ || !built_) return;
    shownOnce_ = true;
    FirstShow();
}

void TMainForm::FirstShow() {
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.StartTimeLogAdd("MFS - start");
    setup.ReinitAppHint();
    ApplyMainFormStartSize(setup.MainFormStartSize, *this, true);
    setup.StartTimeLogAdd("MFLoadIni - start");
    setup.RunSettingsLoadPass();
    setup.StartTimeLogAdd("MFLoadIni - fin");
    TTOLKInitElement::FillInitElements();
    splashTimer_->start();
    setup.StartTimeLogAdd("MFS - end");
}

void TMainForm::SplashTick() {
    if (HasCtx() && Ctx().appSetupObject) Ctx().appSetupObject->SplashEndTimer(100);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (built_ && shownOnce_ && !settingsSaved_) {
        settingsSaved_ = true;
        TTOLKAPPSETUP& setup = AppSetupObject();
        if (comKernel_ && comKernel_->Opened()) comKernel_->Close();
        StoreMainFormStartSize(setup.MainFormStartSize, *this);
        setup.RunSettingsSavePass();
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) emit Closed();
}
