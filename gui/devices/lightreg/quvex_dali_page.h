#pragma once
#include <QWidget>

#include <memory>

class QObject;
class TDaliAcCfgGroups;
class TQuvexDebugPanel;
class TQuvexSetupForm;
class TQuvexSetupModel;

// The DALI page of the four-channel regulator's debug panel: the DALI application controller's
// own DALI settings and its DALI channels as check boxes and lists over the dialog's shadow of the
// controller's configuration. Every edit goes into the shadow and marks it for OK; Cancel drops
// it. The page is offered only with the debug-mode setting and a controller; the configuration
// and state lines stand on the Obj page.
class TQuvexDaliPage final : public QWidget {
public:
    TQuvexDaliPage(TQuvexSetupForm& form, TQuvexDebugPanel& panel);
    ~TQuvexDaliPage() override;

    // Captions, once at the opening.
    void FillCaptions();
    // The controls and the configuration line from the shadow.
    void UpdateDaliAcPage();
    // A control changed: its bits into the shadow, then the page again.
    void DALIACClick(QObject* sender);
    // The controller's state line, after each state refresh.
    void UpdateState();
    // The debug panel was opened or closed: it is made wide enough for the page.
    void FitPanel();

    std::unique_ptr<TDaliAcCfgGroups> Groups;

private:
    TQuvexSetupModel& model_;
    TQuvexDebugPanel& panel_;
};

// Puts the page on the debug panel's DALI tab and hangs it on the dialog's hooks.
TQuvexDaliPage* AttachQuvexDaliPage(TQuvexSetupForm& form, TQuvexDebugPanel& panel);
