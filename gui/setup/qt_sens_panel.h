#pragma once
#include <QPixmap>
#include <QPointer>

#include <array>
#include <cstdint>
#include <string>

#include "core/setup/uni_sens_grafika.h"
#include "gui/setup/panel_host.h"
#include "gui/setup/sens_group_box.h"

class QButtonGroup;
class QWidget;

// The transmitter panel drawn in a host panel of a link dialog: a group box with the controls
// of the panel's view at their places. The condition editors of the model decide what the
// controls show; the user's changes go back to them, and programmatic changes never do (the
// Init guard). The panel frees its group box; a host freed first takes the group box with it.
class TQtSensPanel final : public TUniSensGrafika {
public:
    TQtSensPanel(TPanelHost* host, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec);
    ~TQtSensPanel() override;
    TQtSensPanel(const TQtSensPanel&) = delete;
    TQtSensPanel& operator=(const TQtSensPanel&) = delete;

    int32_t SetSensType(int32_t aSensType, const std::string& aLngPath) override;
    int32_t Show(int32_t aMode) override;
    int32_t LoadPicture(const std::string& aFileName, int32_t aAspect100) override;

    // Draws the view again (after a family changed it, e.g. added group codes).
    void ApplyView();
    // The group box, and the widget of a control.
    TSensGroupBox* Group() const { return group_; }
    QWidget* Widget(TSensControl c) const { return widgets_[static_cast<size_t>(c)]; }

protected:
    bool LoadImageFile(const std::string& path) override;
    int32_t ScreenDotsPerInch() const override;
    int32_t CaptionWidth(TSensControl box) const override;

private:
    void CreateWidgets();
    void Connect(TSensControl c);
    void ApplyControl(TSensControl c);
    void ApplyFrame();
    // The widget's check, selection or text into the view, then the editor's change.
    void UserChanged(TSensControl c);
    // The user left an edit: it shows what the editor stored.
    void UserLeft(TSensControl c);
    void HostSizeChanged();

    QPointer<TPanelHost> host_;
    QPointer<TSensGroupBox> group_;
    // Children of the group box.
    std::array<QWidget*, kSensControlCount> widgets_{};
    // Exclusive choices of radio buttons (children of the group box).
    QButtonGroup* kindChoice_ = nullptr;
    QButtonGroup* codeChoice_ = nullptr;
    QPixmap picture_;
    bool applying_ = false;
};
