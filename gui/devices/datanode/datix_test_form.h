#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/datanode/datix_tester.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class LanguageDocument;
class TTOLKObject;

// The developer's test bench of the data node's firmware, a window beside the node's setup
// dialog. The user picks the four test variables, a value or a macro, and watches the result
// grid and the memo fill; the automaton (TDatixTester) runs one step per tick of the 100 ms
// refresh timer, which is paused while the step runs. Closing the window stops it.
class TFormDataTest final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 100;

    TFormDataTest(QWidget* owner, TTOLKObject* dataObject, bool online, const LanguageDocument* lng);
    ~TFormDataTest() override;

    // One tick of the refresh timer: one step of the automaton.
    void RefreshTimerTimer();
    void TestSetValueBtnClick();
    void TestMakroBtnClick();
    void RestartTestBtnClick();
    void TestValueListDblClick(int row);
    void TestMakroListDblClick(int row);
    void TestMakroPresetComboChange(int index);
    void TestResultMemoDblClick();

    TDatixTester Tester;

    std::array<QComboBox*, TDatixTester::kSlots> VarIndexCombos{};  // VarUintIndexCombo, VarUint8IndexCombo ...
    std::array<QLabel*, TDatixTester::kSlots> VarValueLabels{};
    QLineEdit* TestValueEdit = nullptr;
    QPushButton* TestSetValueBtn = nullptr;
    QListWidget* TestValueList = nullptr;
    QCheckBox* TestMixedTypesBox = nullptr;
    QCheckBox* TestAllValuesBox = nullptr;
    QComboBox* TestMakroPresetCombo = nullptr;
    QLineEdit* TestMakroEdit = nullptr;
    QPushButton* TestMakroBtn = nullptr;
    QListWidget* TestMakroList = nullptr;
    QCheckBox* TestAllMakrosBox = nullptr;
    QPushButton* RestartTestBtn = nullptr;
    QTableWidget* TestResultGrid = nullptr;
    QPlainTextEdit* TestResultMemo = nullptr;
    QLabel* TestStateLabel = nullptr;
    QLabel* TestReplyLabel = nullptr;
    QLabel* OfflineLabel = nullptr;
    QTimer* RefreshTimer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildVarBox();
    QWidget* BuildValueBox();
    QWidget* BuildMakroBox();
    void FillTexts();
    void FillLists();
    void Connect();
    void FormClose();
    // Starts the timer after a test began; returns whether it did.
    bool Started(bool started);
    // Shows what the automaton holds.
    void ShowTester();
    void ShowGrid();
    void ShowSelection();

    const LanguageDocument* lng_ = nullptr;
    uint32_t gridRevision_ = UINT32_MAX;
    bool closed_ = false;
};
