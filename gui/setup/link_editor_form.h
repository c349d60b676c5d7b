#pragma once
#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QToolButton;
struct TLinkEditorFlags;
struct TLinkFlagBox;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;
class TActionImages;
class TPanelHost;
class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;
class TUniSensGrafika;

// The frame every link editor of a receiving device shares: the transmitter's panel on top
// (built by the transmitter's device while the dialog shows, which reports each change to
// SensChanged), the family's middle panel, OK and Cancel; the action icons refreshed every
// 100 ms; a typed value read a pause after its last change (3 s unless the family says
// otherwise); and OK in its fixed order (typed values,
// transmitter bytes, the family's bytes, record state 4). Cancel writes nothing.
class TLinkEditorForm : public QDialog {
    Q_OBJECT
public:
    ~TLinkEditorForm() override;

    void done(int result) override;
    void OKButtonClick();
    // Up and down arrow buttons stacked beside a typed value.
    static QVBoxLayout* BuildSpinArrows(QWidget* parent, QToolButton*& up, QToolButton*& down);

    TPanelHost* SensPanel = nullptr;
    QWidget* MiddlePanel = nullptr;  // the family's controls go here
    QWidget* ButtonPanel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* ActionIconsTimer = nullptr;
    QTimer* TypedValueTimer = nullptr;
    std::unique_ptr<TActionImages> ActionImages;
    // The link's flags of byte 3, in the family's layout.
    QGroupBox* SensSetupBox = nullptr;
    QCheckBox *EnableBox = nullptr, *LockBox = nullptr, *SecurityBox = nullptr, *ACKBox = nullptr;

    static constexpr int kActionIconsMs = 100;
    static constexpr int kTypedValueMs = 3000;

protected:
    // Prvek owns TxRec; SensObj is the transmitter object (may be null: no panel); typedValueMs
    // is the pause after which a typed value is read.
    TLinkEditorForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent,
                    int typedValueMs = kTypedValueMs);

    // A text of the owner's language document; a null document is the program's current one,
    // looked up at each call so a reloaded language is never missed.
    QString Text(const char* key) const;
    QString Text(const std::string& key) const;

    // The action group's icons; the form refreshes them while it shows.
    void CreateActionImages(QGroupBox* actionGroup);
    // The action radio buttons in the group, direct children of it (the action icons find them
    // there), one id each in the button group.
    // Checks the action button of `id`; with no action (id < 0) leaves none of them checked.
    static void ShowActionChoice(QButtonGroup* buttons, int id);
    static void BuildActionItems(QGroupBox* group, QButtonGroup* buttons, std::span<QRadioButton*> items,
                                 int minWidth);
    // The action group (named "ActionGroup") with its items in a new button group.
    QGroupBox* BuildActionGroup(QWidget* parent, QButtonGroup*& buttons, std::span<QRadioButton*> items, int minWidth);
    // The output check boxes, named prefix + number from firstNumber and hidden until the
    // device's channels are known, perColumn to a column; the room left over stretches.
    static QGroupBox* BuildOutputBoxes(QWidget* parent, std::span<QCheckBox*> boxes, const char* prefix,
                                       int firstNumber, int perColumn);
    // Builds SensSetupBox with the four flag boxes; their texts come with SensSetupTexts.
    QGroupBox* BuildSensSetupBox(QWidget* parent);
    void SensSetupTexts();
    void FlagsFromBoxes(TLinkEditorFlags& flags) const;
    void FlagsToBoxes(const TLinkEditorFlags& flags);
    // A box as the rules say: checked, enabled, shown.
    static void ShowBox(QCheckBox* box, const TLinkFlagBox& b);
    // A typed value changed: it is read when the user pauses.
    void TypedValueChanged();

    // The family's steps, in the order the dialog runs them when it is first shown: before the
    // transmitter's panel is built (captions, items), after it (values from the record).
    virtual void BeforeSensPanel() {}
    virtual void AfterSensPanel() {}
    // The panel's report: its input kinds (bits 0-7, 24 acknowledgement, 25 security) and presses.
    virtual void SensChanged(int32_t ASensInputType, int32_t ASensBtns) = 0;
    // Reads the typed values; false keeps the dialog open (the faulty edit focused and selected).
    virtual bool ReadTypedValues() = 0;
    // Whether OK may write now.
    virtual bool CanApply() const = 0;
    // Writes the family's bytes into the record's 16 bytes.
    virtual void WriteFamilyBytes(uint8_t* data) = 0;
    // OK wrote nothing (a typed value could not be read, the transmitter refused its bytes).
    virtual void ApplyFailed() {}

    void showEvent(QShowEvent* event) override;

    TTOLKElement& Prvek;
    TTOLKTxRec& TxRec;
    TTOLKObject* SensObj = nullptr;
    int32_t SensInputType = 0;
    int32_t SensBtns = 0;
    // The transmitter's panel that reported last (asked for its texts); null without one.
    TUniSensGrafika* UniSensGrafika = nullptr;

private:
    void FormShow();
    // Says in the transmitter panel's place that the transmitter must be read first.
    void ShowSensNotRead();
    void FreeSensPanel();

    TTOLKElement* sensDevice_ = nullptr;
    bool shown_ = false;
};
