#pragma once
#include <QDialog>

#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;
struct TMemEditGrid;

// Modal hexadecimal editor of one block of bytes: a grid of 16 bytes per row with their
// addresses beside a grid of the same bytes as characters; optionally copies the block
// to the clipboard as C source text. The host copies HexData back after OK.
class TPametEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TPametEditForm(QWidget* parent = nullptr);
    ~TPametEditForm() override;

    std::vector<uint8_t> HexData;
    int32_t BaseAddr = 0;
    int32_t GridAddr = 0;
    bool ExportEnabled = false;
    bool DisableSelect = false;

    QTableWidget* SGData = nullptr;
    QTableWidget* ASCIIGrid = nullptr;
    QWidget* BtnsPanel = nullptr;
    QLabel* AddressLabel = nullptr;
    QComboBox* ExportCmdCombo = nullptr;
    QPlainTextEdit* ExportDataMemo = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Fills both grids from HexData, dropping unconfirmed edits.
    void FillGrids();
    // Types one character into the selected cell of the character grid.
    void TypeCharacter(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void UpdateCharCell(int row, int column);
    void ByteCellChanged(int row, int column);
    void SelectNext(QTableWidget* grid, int row, int column, int firstColumn);
    void HexSelected(int row, int column);
    void AsciiSelected(int row, int column);
    void ExportChosen(int index);
    void OkClicked();
    TMemEditGrid CurrentGrid() const;

    bool filling_ = false;
};

// Edits the bytes in a TPametEditForm; mrOk (and the edited bytes) when the user took the edit.
int MemoryEditorDialog(QWidget* owner, std::vector<uint8_t>& bytes, int32_t baseAddress, bool exportEnabled);
