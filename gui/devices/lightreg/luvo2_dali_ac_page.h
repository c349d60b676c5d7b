#pragma once
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QObject;
class TDaliAcCfgGroups;
class TLuvo2SetupModel;

// The DALI page of the second-generation regulator's service view: the DALI controller's
// configuration bytes in hex and, as check boxes and lists, its own DALI device settings and its
// DALI channels. Every control writes its bits into the controller's configuration at once (an
// edit of the controller, undone by Cancel); shown only with the debug-mode setting and a
// controller object.
class TLuvo2DaliAcPage final : public QWidget {
    Q_OBJECT
public:
    TLuvo2DaliAcPage(TLuvo2SetupModel& model, QWidget* parent);
    ~TLuvo2DaliAcPage() override;

    // The opening: texts.
    void Load();
    // Shows the configuration bytes (only with the debug-mode setting and a controller object).
    void UpdateDaliAcPage();
    // A control changed: its bits are written and the pages that show the controller refresh.
    void DALIACClick(QObject* sender);

    // After the controller changed: the pages that show it refresh (the owner's whole refresh).
    std::function<void()> Changed;

    QLabel* DaliACCfgLabel = nullptr;
    std::unique_ptr<TDaliAcCfgGroups> Groups;

private:
    TLuvo2SetupModel& model_;
};
