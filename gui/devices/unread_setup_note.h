#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QEvent;
class TSettingsDialogRegistry;
class TTOLKElement;

// The setup dialog of a project device whose settings were never read from it, or whose read
// could not lay the changes made before it, shows values the device may not hold (the project's
// defaults): its title says so while it is open, whatever title the dialog sets itself.
class TUnreadSetupNote final : public QObject {
public:
    // The registry tells the note when a device's dialog opens and closes.
    static void Attach(TSettingsDialogRegistry& registry);

    void Opening(const TTOLKElement& device);
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Mark();

    int depth_ = 0;           // dialogs open through the registry, a nested one counted too
    bool armed_ = false;      // the outermost dialog shows what its device may not hold
    QString suffix_;
    QPointer<QDialog> dialog_;
};
