#pragma once
#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

#include "core/devices/transmitters/dyad_pair.h"
#include "gui/common/typed_fields.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class ShapeWidget;
class LanguageDocument;
class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// Edits one input-to-output pair of two-in-two-out devices from either of its records: the
// pair's flags, what the output does when the link is lost and after how long, and a route
// through at most two repeaters. OK writes both records alike (creating a missing one) and
// closes; a time that does not read, or a pair whose other device is not in the project,
// keeps the dialog open and writes nothing; a time beyond the field is kept at the nearest and said. Texts come from the language document of the
// record's device.
class TDyadSensPairForm : public QDialog {
    Q_OBJECT
public:
    TDyadSensPairForm(QWidget* owner, TTOLKElement& element, TTOLKTxRec& record, TTOLKObject& sensObj);

    // Finds the pair and fills every control; called when the dialog is first shown.
    void FormShow();
    void setVisible(bool visible) override;

    TTypedFields& Fields() { return fields_; }

    static constexpr int kTimePauseMs = 3000;

    TTOLKElement* Prvek;
    TTOLKTxRec* TxRec;
    TTOLKObject* SensObj;
    TDyadPair Pair;
    uint8_t TimeIndex = 1;

    QGroupBox* SourceGroup = nullptr;
    QLabel* SourceLabel = nullptr;
    QLabel* SourceChNameLabel = nullptr;
    QLabel* SourceImage = nullptr;
    ShapeWidget* SourceChShape = nullptr;
    QGroupBox* SourceDEBUGGroup = nullptr;
    QCheckBox* PCFG_STXChangeBox = nullptr;
    QCheckBox* PCFG_STXRepeatBox = nullptr;
    QCheckBox* PCFG_DTXQBox = nullptr;
    QCheckBox* PCFG_DTXQARBox = nullptr;
    QGroupBox* DestGroup = nullptr;
    QLabel* DestLabel = nullptr;
    QLabel* DestChNameLabel = nullptr;
    QLabel* DestImage = nullptr;
    ShapeWidget* DestChShape = nullptr;
    QGroupBox* NoSignalGroup = nullptr;
    QLabel* ActionLabel = nullptr;
    QComboBox* ActionCombo = nullptr;
    QLabel* TimeLabel = nullptr;
    QLineEdit* TimeEdit = nullptr;
    QToolButton* TimeSpinUp = nullptr;
    QToolButton* TimeSpinDown = nullptr;
    QGroupBox* SensSetupBox = nullptr;
    QCheckBox* EnableBox = nullptr;
    QCheckBox* LockBox = nullptr;
    QCheckBox* SecurityBox = nullptr;
    QCheckBox* ACKBox = nullptr;
    QGroupBox* TraceGroup = nullptr;
    QLabel* TraceID0Label = nullptr;
    QComboBox* TraceID0Combo = nullptr;
    QLabel* TraceID1Label = nullptr;
    QComboBox* TraceID1Combo = nullptr;
    QLabel* DescriptionLabel = nullptr;
    QLineEdit* DescriptionEdit = nullptr;
    // The pause in typing after which the time is taken (the binding's).
    QTimer* Timer1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TSideControls {
        QGroupBox* Group;
        QLabel* ChannelName;
        QLabel* Image;
        ShapeWidget* Mark;
    };

    QGroupBox* NewSideGroup(const char* name, QLabel*& label, QLabel*& channelName, QLabel*& image,
                            ShapeWidget*& mark);
    void ShowSide(const TSideControls& side, const TDyadPairSideText& text);
    void FillRepeaterCombo(QComboBox* combo, std::vector<TRepeaterItem> items, int32_t id);
    QString TimeText() const;
    void ShowTimeText();
    void OKButtonClick();
    void TimeSpinButtonUpClick();
    void TimeSpinButtonDownClick();
    void TraceID0ComboChange();
    void SourceGroupDblClick();
    const LanguageDocument* Lng() const;

    // The time-out field; a pause in typing or leaving it takes the time into TimeIndex.
    TTypedFields fields_{*this, kTimePauseMs};
    bool shown_ = false;
};

// Opens the pair link editor for the record modally, owned by the active window: mrOk after
// the records were written, else mrCancel.
int32_t OpenDyadSensPair(TTOLKElement& element, TTOLKTxRec& record, TTOLKObject& sensObj);
