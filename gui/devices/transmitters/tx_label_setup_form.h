#pragma once
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class LanguageDocument;
class TTOLKElement;

// The shape of the transmitters' label dialogs: the device label, the channel labels a member
// adds, a picture of the device, OK and Cancel. Show fills the fields from the element (that
// is no edit); OK, after any edit, hands every label back to the element, and always marks the
// element for redrawing. Nothing is written on Cancel. Texts come from the element's language
// document at the time they are shown.
class TTxLabelSetupForm : public QDialog {
    Q_OBJECT
public:
    // What a member does on OK besides storing the device label and its channel labels.
    struct TOkRules {
        // The device label also goes to the element as the label of object 0.
        bool LabelToObject0 = false;
        // The name memory is left read (state 8), so nothing of it is queued for the device.
        bool NamesRead = false;
    };

    TTxLabelSetupForm(QWidget* owner, TTOLKElement& element, TOkRules rules);

    // Fills the captions, the fields, the window caption and the picture; ChangeLabels is then
    // false. Called when the dialog is first shown; without an element the dialog closes at once.
    void FormShow();
    void setVisible(bool visible) override;

    TTOLKElement* Prvek;
    bool ChangeLabels = false;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    // A channel label field for the object of that index under the fields before it; its
    // caption label is handed out where the member captions it when shown.
    QLineEdit* AddChannelField(int32_t objectIndex, const std::string& caption, QLabel** captionLabel = nullptr);
    // A control of the member's own (e.g. a mode choice) under the fields.
    void AddRow(QWidget* control);
    // The window caption; default: "Config/Setting" text, " - ", the device type name.
    virtual std::string WindowCaption();
    // Loads the member's picture (LoadImage); default none.
    virtual void LoadPicture() {}
    // Shows the picture file scaled into the picture box with its proportions; false when the
    // file does not exist or is no picture (the box then stays as it was).
    bool LoadImage(const std::string& fileName);
    // The element's language document (null: the program's current one); never kept, since a
    // language reload replaces the program's document.
    const LanguageDocument* Lng() const;
    // The member's own steps: after the fields and the picture are filled (before ChangeLabels
    // is cleared), and on OK after the labels (before the element is marked for redrawing).
    virtual void ShowMore() {}
    virtual void StoreMore() {}

private:
    struct TChannelField {
        int32_t Index;
        QLineEdit* Edit;
    };
    void OKButtonClick();
    // A changed label the device cannot keep whole is said over its edit: true.
    bool RefuseLabel(QLineEdit* edit, int32_t index);
    void LabelEditChange() { ChangeLabels = true; }
    QLineEdit* NewLabelEdit();

    TOkRules rules_;
    QGridLayout* fields_ = nullptr;
    std::vector<TChannelField> channelFields_;
    bool shown_ = false;
};
