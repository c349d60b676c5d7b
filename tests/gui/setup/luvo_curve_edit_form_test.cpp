#include "gui/setup/luvo_curve_edit_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QLegend>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/model/app_mode_flags.h"
#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/language_document.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/setup/curve_chart.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Head = TTOLKCfgRecord::Head;
using Bytes = std::vector<uint8_t>;

constexpr TCurveEditMode kDimmerMode = 0x2D8;
constexpr TCurveEditMode kRegulatorMode = 0x288;
constexpr TCurveEditMode kGatewayMode = 0x120;

// Types the text into the edit key by key, as a user would.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

void PressReturn(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The IP gateway's way: the host puts lux points with one percent output into the arrays.
void HostFillsGatewayCurve(TLuvoCurveEditForm& form, const std::vector<std::pair<uint16_t, uint16_t>>& points,
                           const std::string& name) {
    TCurveEditModel& curve = form.Curve();
    for (size_t i = 0; i < points.size(); ++i) {
        curve.XValues[i] = points[i].first;
        curve.Y1Values[i] = points[i].second;
    }
    curve.ValuesCount = static_cast<int32_t>(points.size());
    curve.ValuesCountMin = 0;
    curve.ValuesCountMax = 16;
    curve.ValuesType = curve.EditMode = kGatewayMode;
    form.SetLabels(name, name);
    form.SetInputLabels("", "", "");
}

QString Cell(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString("<none>");
}

QString Title(const QTableWidget* grid, int col) {
    const QTableWidgetItem* item = grid->horizontalHeaderItem(col);
    return item ? item->text() : QString("<none>");
}

class CurveEditForm : public testing::Test {
protected:
    void SetUp() override {
        // The program's own English texts, so that every text of the dialog is looked at.
        Ctx().programFolder = SourceDir();
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        device.MemConfig.Mem.assign(200, 0);
    }

    void AddCurveRecord(uint8_t flags, const Bytes& data) {
        TTOLKCfgRecord* r = TTOLKCfgRecord::AddRec(list, 1, 100);
        ASSERT_TRUE(r->SetRecType(1, false, 2, 0));
        r->SetHeaderData(0, flags);
        ASSERT_TRUE(r->WriteData(data, static_cast<int32_t>(data.size())));
    }

    // Shows the dialog and makes it the active window, so that focus moves as for a user.
    void Show(TLuvoCurveEditForm& form) {
        form.show();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }

    TTOLKElement device;
    Head list;
};

}  // namespace

TEST_F(CurveEditForm, EditingAnOutputAndPressingOkWritesTheRecord) {
    AddCurveRecord(0x00, {0x00, 0xEC, 0x80, 0x40, 0x00, 0xF0, 0x20, 0x10});
    device.MemConfig.Mem.assign(25, 0);  // the 11 bytes of the record, 3 beside them and 11 for encoding
    const Bytes before = list->StoredBytes();
    TLuvoCurveEditForm form;
    ASSERT_EQ(form.SetAndLoadCrv(&device, &list, 1, kRegulatorMode), 2);
    form.SetLabels("", "");
    form.SetInputLabels("", "", "");
    form.SetOutputLimits(20, 180);
    Show(form);

    EXPECT_TRUE(form.Crv2Radio->isChecked()) << "an odd curve index edits the low curve";
    EXPECT_EQ(form.windowTitle(), "Curve editor");
    EXPECT_FALSE(form.AdvanceBtn->isVisible());
    ASSERT_EQ(form.ValueGrid->columnCount(), 4);
    EXPECT_EQ(Title(form.ValueGrid, 1), "Input");
    EXPECT_EQ(Title(form.ValueGrid, 3), "Curve 1 - low");
    EXPECT_EQ(Cell(form.ValueGrid, 0, 1), "<= 3072 lux");
    EXPECT_EQ(Cell(form.ValueGrid, 1, 1), ">= 4096 lux");
    EXPECT_EQ(Cell(form.ValueGrid, 0, 2), "64 %");
    EXPECT_EQ(Cell(form.ValueGrid, 0, 3), "32 %");
    EXPECT_EQ(form.ValueGrid->currentRow(), 0);
    EXPECT_EQ(form.XEdit->text(), "3072");
    EXPECT_EQ(form.YEdit->text(), "32");
    EXPECT_TRUE(form.NextBtn->isEnabled());

    Type(form.YEdit, "40.25");
    form.ChangeBtn->click();
    EXPECT_EQ(Cell(form.ValueGrid, 0, 3), "40 %") << "40.25 % is 80.5 half percent, rounded to even";
    EXPECT_EQ(list->StoredBytes(), before) << "nothing is written before the host writes";
    form.OKBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    ASSERT_TRUE(form.WriteCrv(&list));
    EXPECT_EQ(list->StoredBytes(), (Bytes{11, 0x12, 0x00, 0x00, 0xEC, 0x80, 80, 0x00, 0xF0, 0x20, 0x10}));
}

TEST_F(CurveEditForm, APointWithoutRoomInTheMemoryIsRefusedAtOnceWithAMessage) {
    AddCurveRecord(0x00, {0x00, 0xEC, 0x80, 0x40, 0x00, 0xF0, 0x20, 0x10});
    device.MemConfig.Mem.assign(25, 0);  // one byte short of a third point
    TLuvoCurveEditForm form;
    ASSERT_EQ(form.SetAndLoadCrv(&device, &list, 0, kRegulatorMode), 2);
    form.SetLabels("", "");
    Show(form);
    ASSERT_TRUE(form.AddBtn->isEnabled()) << "the curve takes more points: Add says why it cannot";
    const size_t before = TestCtx().messages->shown.size();
    form.AddBtn->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), before + 1);
    const std::string text = TestCtx().messages->shown.back().text;
    EXPECT_NE(text.find("no room"), std::string::npos) << text;
    EXPECT_NE(text.find("Curve 1 - normal"), std::string::npos) << text;
    EXPECT_EQ(form.Curve().ValuesCount, 2);
    EXPECT_EQ(form.ValueGrid->rowCount(), 2);

    // A point fewer makes room again.
    form.DelBtn->click();
    form.AddBtn->click();
    EXPECT_EQ(form.Curve().ValuesCount, 2);
    EXPECT_EQ(TestCtx().messages->shown.size(), before + 1);
    form.OKBtn->click();
    ASSERT_TRUE(form.WriteCrv(&list));
    EXPECT_GE(TTOLKCfgRecord::GetUnusedBytes(list, 25), 0);
}

// The texts of the messages shown since the last look.
std::vector<std::string> Said() {
    std::vector<std::string> texts;
    for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
    TestCtx().messages->shown.clear();
    return texts;
}

TEST_F(CurveEditForm, AddAddsWhatWasTypedAndTypingAloneChangesNoPoint) {
    TLuvoCurveEditForm form;
    ASSERT_EQ(form.SetAndLoadCrv(&device, &list, 0, kRegulatorMode), 0);
    Show(form);
    Said();

    // An empty curve takes its first point from the edits.
    ASSERT_TRUE(form.XEdit->isEnabled()) << "the edits take a new point's values";
    Type(form.XEdit, "100");
    Type(form.YEdit, "50");
    form.AddBtn->click();
    ASSERT_EQ(form.Curve().ValuesCount, 1);
    EXPECT_EQ(form.Curve().XValues[0], FloatToWordFloat(100));
    EXPECT_EQ(form.Curve().Y1Values[0], 100);
    EXPECT_EQ(Cell(form.ValueGrid, 0, 2), "50 %");
    EXPECT_EQ(form.XEdit->text(), "100.0") << "the edits show the new point";
    EXPECT_TRUE(Said().empty());

    // With the point selected, typing goes nowhere until a command takes it, not even when
    // the edit is left.
    Type(form.XEdit, "400");
    Type(form.YEdit, "20");
    form.ValueGrid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.Curve().XValues[0], FloatToWordFloat(100));
    EXPECT_EQ(form.Curve().Y1Values[0], 100);
    form.AddBtn->click();
    ASSERT_EQ(form.Curve().ValuesCount, 2);
    EXPECT_EQ(form.Curve().XValues[0], FloatToWordFloat(100)) << "the selected point stays";
    EXPECT_EQ(form.Curve().Y1Values[0], 100);
    EXPECT_EQ(form.Curve().XValues[1], FloatToWordFloat(400));
    EXPECT_EQ(form.Curve().Y1Values[1], 40);
    EXPECT_EQ(Cell(form.ValueGrid, 1, 2), "20 %");
    EXPECT_EQ(form.ValueGrid->currentRow(), 1);

    // Change sets what is typed into the selected point only; a field left as shown stays.
    form.ValueGrid->setCurrentCell(0, 1);
    Type(form.YEdit, "75");
    form.ChangeBtn->click();
    EXPECT_EQ(form.Curve().Y1Values[0], 150);
    EXPECT_EQ(form.Curve().XValues[0], FloatToWordFloat(100));
    EXPECT_EQ(form.Curve().ValuesCount, 2);

    // Enter in the output edit takes what is typed into the selected point as well.
    Type(form.XEdit, "200");
    PressReturn(form.XEdit);
    EXPECT_TRUE(form.YEdit->hasFocus());
    PressReturn(form.YEdit);
    EXPECT_EQ(form.Curve().XValues[0], FloatToWordFloat(200));
    EXPECT_EQ(form.Curve().ValuesCount, 2);

    // OK says once what waits in an edit, and closes at the second OK without it.
    Type(form.XEdit, "3000");
    form.OKBtn->click();
    const std::vector<std::string> said = Said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Input: \"3000\"", 0), 0u) << said[0];
    EXPECT_TRUE(form.isVisible());
    form.OKBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Curve().XValues[0], FloatToWordFloat(200));
    EXPECT_EQ(form.Curve().XValues[1], FloatToWordFloat(400));
}

// Each typed text that Add cannot take as typed: refused with the field's name, or taken as the
// nearest value the field holds and said.
TEST_F(CurveEditForm, ATypedPointThatCannotBeTakenAsTypedIsSaidWithItsField) {
    struct Case {
        const char* x;
        const char* y;
        bool added;
        uint16_t rawX;  // of the added point
        uint16_t rawY;
        const char* said;  // the start of the message, "" for none
    };
    const Case cases[] = {
        {"abc", "50", false, 0, 0, "Input: \"abc\" is not a number"},
        {"100", "half", false, 0, 0, "Output [%]: \"half\" is not a number"},
        {"100", "250", true, FloatToWordFloat(100), 200, "Output [%]: \"250\" is outside what this field holds (0 to 100): it keeps 100."},
        {"0.1", "50", true, 0x8000, 100, "Input: \"0.1\" is outside what this field holds (0.25 to 16380): it keeps 0.25."},
        {"100", "-3", true, FloatToWordFloat(100), 0, "Output [%]: \"-3\" is outside"},
        {"1e3", "12.5", true, FloatToWordFloat(1000), 25, ""},
    };
    for (const Case& c : cases) {
        TLuvoCurveEditForm form;
        ASSERT_EQ(form.SetAndLoadCrv(&device, &list, 0, kRegulatorMode), 0);
        Show(form);
        Said();
        Type(form.XEdit, c.x);
        Type(form.YEdit, c.y);
        form.AddBtn->click();
        const std::vector<std::string> said = Said();
        ASSERT_EQ(form.Curve().ValuesCount, c.added ? 1 : 0) << c.x << " " << c.y;
        if (c.added) {
            EXPECT_EQ(form.Curve().XValues[0], c.rawX) << c.x;
            EXPECT_EQ(form.Curve().Y1Values[0], c.rawY) << c.y;
        } else {
            EXPECT_EQ(form.XEdit->text(), c.x) << "the typed texts stay to be mended";
            EXPECT_EQ(form.YEdit->text(), c.y);
        }
        if (*c.said == 0) {
            EXPECT_TRUE(said.empty()) << c.x << " " << c.y;
        } else {
            ASSERT_EQ(said.size(), 1u) << c.x << " " << c.y;
            EXPECT_EQ(said[0].rfind(c.said, 0), 0u) << said[0];
        }
    }
}

// A typed point waits in its edits, apart from the curve: a text being typed stays as typed, one
// that is no number stays red and unsaid until OK, one beyond its field shows the nearest value once
// the edit is left. OK says once what waits, the unreadable first; a second OK closes with the curve
// as it was.
TEST_F(CurveEditForm, WhatWaitsTypedIsSaidOnceAtOkAndLeavesTheCurveAsItWas) {
    struct Case {
        const char* x;
        const char* y;  // typed after a click into the output edit
        const char* xShown;  // the input edit once left
        bool xRed;
        const char* said;  // the start of OK's message
    };
    const Case cases[] = {
        {"abc", "7", "abc", true, "Input: \"abc\" is typed but is no part of the curve yet"},
        {"100", "half", "100", false, "Output [%]: \"half\" is typed but"},
        {"99999999", "", "16380", false, "Input: \"99999999\" is outside what this field holds (0.25 to 16380): it keeps 16380. \"16380\" is typed but"},
        {"3072", "50", "3072", false, "Output [%]: \"50\" is typed but"},
    };
    AddCurveRecord(0x00, {0x00, 0xEC, 0x80, 0x40, 0x00, 0xF0, 0x20, 0x10});
    for (const Case& c : cases) {
        const std::string what = std::string(c.x) + " / " + c.y;
        TLuvoCurveEditForm form;
        ASSERT_EQ(form.SetAndLoadCrv(&device, &list, 0, kRegulatorMode), 2);
        Show(form);
        const TCurveEditModel before = form.Curve();
        Said();
        Type(form.XEdit, c.x);
        QApplication::processEvents();
        EXPECT_EQ(form.XEdit->text(), c.x) << what << ": a text being typed stays as typed";
        form.YEdit->setFocus();
        if (*c.y) Type(form.YEdit, c.y);
        EXPECT_EQ(form.YEdit->text(), *c.y ? c.y : "64") << what << ": the keys land in the edit clicked";
        EXPECT_EQ(form.XEdit->text(), c.xShown) << what;
        EXPECT_EQ(form.XEdit->palette().color(QPalette::Base) == QColor(Qt::red), c.xRed) << what;
        EXPECT_TRUE(Said().empty()) << what << ": nothing is said before OK";
        EXPECT_TRUE(SameCurve(form.Curve(), before)) << what << ": typing alone changes no point";

        form.OKBtn->click();
        const std::vector<std::string> said = Said();
        ASSERT_EQ(said.size(), 1u) << what;
        EXPECT_EQ(said[0].rfind(c.said, 0), 0u) << said[0];
        EXPECT_TRUE(form.isVisible()) << what;
        form.OKBtn->click();
        EXPECT_TRUE(Said().empty()) << what;
        EXPECT_EQ(form.result(), QDialog::Accepted) << what;
        EXPECT_TRUE(SameCurve(form.Curve(), before)) << what;
    }
}

// The IP gateway's curves hold 16-bit outputs: a code is shown as the gateway's page shows it,
// drawn nowhere and kept as it was.
TEST_F(CurveEditForm, GatewayOutputCodesAreShownAndKept) {
    TLuvoCurveEditForm form;
    HostFillsGatewayCurve(form, {{3007, 0x0BEF}, {3010, 254}, {3013, 2}, {3016, 0xEF}, {3019, 200}}, "Z9Curve_1");
    Show(form);
    EXPECT_EQ(Cell(form.ValueGrid, 0, 2), "#0BEF");
    EXPECT_EQ(Cell(form.ValueGrid, 1, 2), "ACT");
    EXPECT_EQ(Cell(form.ValueGrid, 2, 2), "1 %");
    EXPECT_EQ(Cell(form.ValueGrid, 3, 2), "#EF");
    EXPECT_EQ(Cell(form.ValueGrid, 4, 2), "100 %");
    EXPECT_EQ(form.YEdit->text(), "#0BEF");
    const QList<QPointF> normal = form.Chart->NormalSeries()->points();
    ASSERT_EQ(normal.size(), 4) << "the two levels and the flat ends";
    EXPECT_EQ(normal[1], QPointF(3013, 1));
    EXPECT_EQ(normal[2], QPointF(3019, 100));

    // Looking at the points and OK change nothing.
    const auto y = form.Curve().Y1Values;
    form.ValueGrid->setCurrentCell(3, 1);
    form.NextBtn->click();
    form.OKBtn->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Curve().Y1Values, y);
    EXPECT_EQ(form.Curve().ValuesCount, 5);

    // A new point next to a code: the code's point keeps its code.
    TLuvoCurveEditForm again;
    HostFillsGatewayCurve(again, {{3007, 0x0BEF}, {3010, 254}}, "Z9Curve_1");
    Show(again);
    Type(again.XEdit, "5000");
    Type(again.YEdit, "30");
    again.AddBtn->click();
    ASSERT_EQ(again.Curve().ValuesCount, 3);
    EXPECT_EQ(again.Curve().Y1Values[0], 0x0BEF);
    EXPECT_EQ(again.Curve().Y1Values[1], 254);
    EXPECT_EQ(again.Curve().XValues[2], 5000);
    EXPECT_EQ(again.Curve().Y1Values[2], 60);
}

TEST_F(CurveEditForm, GatewayHostFillsAndReadsThePoints) {
    TLuvoCurveEditForm form;
    HostFillsGatewayCurve(form, {{50, 200}, {300, 100}, {800, 0}}, "Hall");
    Show(form);

    ASSERT_EQ(form.ValueGrid->columnCount(), 3) << "no low curve";
    EXPECT_FALSE(form.Crv2Radio->isVisible());
    EXPECT_FALSE(form.InputKindCombo->isVisible());
    EXPECT_EQ(Title(form.ValueGrid, 2), "Hall");
    EXPECT_EQ(Cell(form.ValueGrid, 0, 1), "<= 50.0 lux");
    EXPECT_EQ(Cell(form.ValueGrid, 1, 1), "300 lux");
    EXPECT_EQ(Cell(form.ValueGrid, 0, 2), "100 %");
    EXPECT_EQ(Cell(form.ValueGrid, 1, 2), "50 %");

    // The lux axis is logarithmic; the flat ends run from its minimum to the chart end.
    ASSERT_NE(qobject_cast<QLogValueAxis*>(form.Chart->XAxis()), nullptr);
    const QList<QPointF> normal = form.Chart->NormalSeries()->points();
    ASSERT_EQ(normal.size(), 5);
    EXPECT_EQ(normal.front(), QPointF(1, 100));
    EXPECT_EQ(normal[1], QPointF(50, 100));
    EXPECT_EQ(normal.back(), QPointF(12288, 0));
    EXPECT_TRUE(form.Chart->LowSeries()->points().isEmpty());
    EXPECT_EQ(form.Chart->MaxSeries()->points().front().y(), 100);

    form.ValueGrid->setCurrentCell(1, 1);
    form.AddBtn->click();
    EXPECT_EQ(form.ValueGrid->rowCount(), 4);
    EXPECT_EQ(form.ValueGrid->currentRow(), 2);
    EXPECT_EQ(Cell(form.ValueGrid, 2, 1), "550 lux");
    form.OKBtn->click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    const TCurveEditModel& curve = form.Curve();
    EXPECT_EQ(curve.ValuesCount, 4);
    EXPECT_EQ(curve.XValues[2], 550);
    EXPECT_EQ(curve.Y1Values[2], 50);
}

// The texts drawn under the plot area, where the X axis stands, but for the legend's.
QStringList TextsUnderThePlot(TCurveChart& chart) {
    QApplication::processEvents();
    QStringList texts;
    const double bottom = chart.chart()->mapToScene(chart.chart()->plotArea().bottomLeft()).y();
    const QLegend* legend = chart.chart()->legend();
    for (QGraphicsItem* item : chart.scene()->items()) {
        const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty() || legend->isAncestorOf(text)) continue;
        if (text->mapToScene(text->boundingRect().center()).y() > bottom) texts << text->toPlainText();
    }
    return texts;
}

// Exactly one horizontal and one vertical axis, the ones the four lines are drawn on, and under the
// plot only that X axis's title and labels within its range: an axis the chart had before must
// not leave a second row of labels there.
void ExpectOneAxisEachWay(TCurveChart& chart, const char* step) {
    const QList<QAbstractAxis*> horizontal = chart.chart()->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> vertical = chart.chart()->axes(Qt::Vertical);
    ASSERT_EQ(horizontal.size(), 1) << step;
    ASSERT_EQ(vertical.size(), 1) << step;
    EXPECT_EQ(horizontal.front(), chart.XAxis()) << step;
    for (QLineSeries* s : {chart.NormalSeries(), chart.LowSeries(), chart.MinSeries(), chart.MaxSeries()}) {
        const QList<QAbstractAxis*> attached = s->attachedAxes();
        EXPECT_EQ(attached.size(), 2) << step << " " << s->name().toStdString();
        EXPECT_TRUE(attached.contains(horizontal.front())) << step << " " << s->name().toStdString();
        EXPECT_TRUE(attached.contains(vertical.front())) << step << " " << s->name().toStdString();
    }
    double min = 0, max = 0;
    if (const auto* log = qobject_cast<QLogValueAxis*>(chart.XAxis())) {
        min = log->min();
        max = log->max();
    } else {
        const auto* linear = qobject_cast<QValueAxis*>(chart.XAxis());
        ASSERT_NE(linear, nullptr) << step;
        min = linear->min();
        max = linear->max();
    }
    const QStringList texts = TextsUnderThePlot(chart);
    EXPECT_TRUE(texts.contains(chart.XAxis()->titleText())) << step;
    int labels = 0;
    for (const QString& text : texts) {
        if (text == chart.XAxis()->titleText()) continue;
        bool number = false;
        const double value = text.toDouble(&number);
        EXPECT_TRUE(number && value >= min && value <= max)
            << step << ": \"" << text.toStdString() << "\" is no label of " << min << " .. " << max;
        ++labels;
    }
    EXPECT_GE(labels, 2) << step;
}

TEST_F(CurveEditForm, TheChartHasOneAxisEachWayWhateverTheInput) {
    // The IP gateway's lux curve, a regulator's light curve, and a curve switched from percent
    // to light and back.
    {
        TLuvoCurveEditForm form;
        HostFillsGatewayCurve(form, {{50, 200}, {300, 100}, {800, 0}}, "Hall");
        Show(form);
        ExpectOneAxisEachWay(*form.Chart, "gateway lux");
        EXPECT_NE(qobject_cast<QLogValueAxis*>(form.Chart->XAxis()), nullptr);
        EXPECT_EQ(form.Chart->XAxis()->titleText(), "Light [lux]");
    }
    {
        AddCurveRecord(0x00, {0x00, 0xEC, 0x80, 0x40, 0x00, 0xF0, 0x20, 0x10});
        TLuvoCurveEditForm form;
        ASSERT_EQ(form.SetAndLoadCrv(&device, &list, 0, kRegulatorMode), 2);
        Show(form);
        ExpectOneAxisEachWay(*form.Chart, "regulator light");
        form.AddBtn->click();
        ExpectOneAxisEachWay(*form.Chart, "after an added point");
    }
    TTOLKCfgRecord::Clear(list);
    AddCurveRecord(0x00, {0, 0, 200, 10, 100, 0, 100, 5, 200, 0, 0, 0});
    TLuvoCurveEditForm form;
    ASSERT_EQ(form.SetAndLoadCrv(&device, &list, 0, kDimmerMode), 3);
    Show(form);
    ExpectOneAxisEachWay(*form.Chart, "dimmer percent");
    form.InputKindCombo->setCurrentIndex(1);
    ExpectOneAxisEachWay(*form.Chart, "switched to light");
    form.InputKindCombo->setCurrentIndex(0);
    ExpectOneAxisEachWay(*form.Chart, "back to percent");
}

TEST_F(CurveEditForm, SwitchingTheInputKindConvertsThePoints) {
    AddCurveRecord(0x00, {0, 0, 200, 10, 100, 0, 100, 5, 200, 0, 0, 0});
    TLuvoCurveEditForm form;
    ASSERT_EQ(form.SetAndLoadCrv(&device, &list, 0, kDimmerMode), 3);
    Show(form);

    ASSERT_TRUE(form.InputKindCombo->isVisible());
    EXPECT_TRUE(form.InputKindCombo->isEnabled());
    EXPECT_EQ(form.InputKindCombo->currentText(), "Input in percent");
    EXPECT_EQ(Cell(form.ValueGrid, 1, 1), "50.0 %");
    ASSERT_NE(qobject_cast<QValueAxis*>(form.Chart->XAxis()), nullptr);
    EXPECT_EQ(form.Chart->NormalSeries()->points().front(), QPointF(0, 100));
    EXPECT_EQ(form.Chart->LowSeries()->points().front(), QPointF(0, 5));

    form.InputKindCombo->setCurrentIndex(1);
    EXPECT_EQ(form.Curve().XValues[1], 0xB600);
    EXPECT_EQ(Cell(form.ValueGrid, 0, 1), "<= 0.250 lux");
    EXPECT_EQ(Cell(form.ValueGrid, 2, 1), ">= 3072 lux");
    ASSERT_NE(qobject_cast<QLogValueAxis*>(form.Chart->XAxis()), nullptr);
    EXPECT_EQ(form.Chart->XAxis()->titleText(), "Light [lux]");

    form.InputKindCombo->setCurrentIndex(0);
    EXPECT_EQ(form.Curve().XValues[1], 100);
    ASSERT_NE(qobject_cast<QValueAxis*>(form.Chart->XAxis()), nullptr);

    // A light typed for a point is a percentage after the switch: beyond 100 it is kept and said.
    form.InputKindCombo->setCurrentIndex(1);
    Type(form.XEdit, "3000");
    form.YEdit->setFocus();
    form.InputKindCombo->setCurrentIndex(0);
    EXPECT_EQ(form.XEdit->text(), "100");
    Said();
    form.AddBtn->click();
    const std::vector<std::string> said = Said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Input: \"3000\" is outside what this field holds (0 to 100): it keeps 100.");
    ASSERT_EQ(form.Curve().ValuesCount, 4);
    EXPECT_EQ(std::count(form.Curve().XValues.begin(), form.Curve().XValues.begin() + 4, 200), 2);
}

TEST_F(CurveEditForm, EmptyCurveAndTheDebugHexDisplay) {
    Ctx().appModeFlags.DbgMode = true;
    TLuvoCurveEditForm form;
    ASSERT_EQ(form.SetAndLoadCrv(&device, &list, 2, kRegulatorMode), 0);
    Show(form);

    ASSERT_EQ(form.ValueGrid->rowCount(), 1);
    EXPECT_FALSE(form.ValueGrid->item(0, 1)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(form.XEdit->isEnabled()) << "a new point's values may be typed";
    EXPECT_TRUE(form.XEdit->text().isEmpty());
    EXPECT_FALSE(form.ChangeBtn->isEnabled());
    EXPECT_FALSE(form.DelBtn->isEnabled());
    EXPECT_FALSE(form.ClearAllBtn->isEnabled());
    EXPECT_FALSE(form.NextBtn->isEnabled());
    EXPECT_TRUE(form.Chart->NormalSeries()->points().isEmpty());
    EXPECT_EQ(form.Chart->MinSeries()->points().size(), 2);

    form.AddBtn->click();
    ASSERT_EQ(form.Curve().ValuesCount, 1);
    EXPECT_EQ(form.Curve().XValues[0], 0x8000);
    EXPECT_TRUE(form.XEdit->isEnabled());

    ASSERT_TRUE(form.AdvanceBtn->isVisible());
    form.AdvanceBtn->click();
    EXPECT_FALSE(form.AdvanceBtn->isVisible());
    EXPECT_EQ(form.XLabel->text(), "X= 0x");
    EXPECT_EQ(form.XEdit->text(), "8000");
    Type(form.XEdit, "EC00");
    form.ChangeBtn->click();
    EXPECT_EQ(form.Curve().XValues[0], 0xEC00);
    form.OKBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    form.ClearAllBtn->click();
    EXPECT_EQ(form.Curve().ValuesCount, 0);
    EXPECT_EQ(form.ValueGrid->rowCount(), 1);
    EXPECT_FALSE(form.ClearAllBtn->isEnabled());
}

TEST_F(CurveEditForm, PicturesForReview) {
    // A dimmer's light curve pair with the doubled range, in debug mode.
    AddCurveRecord(0x09, {0x00, 0xC0, 200, 180, 0x00, 0xDC, 150, 110, 0x00, 0xEC, 60, 20, 0x00, 0xF4, 0, 0});
    Ctx().appModeFlags.DbgMode = true;
    TLuvoCurveEditForm dimmer;
    ASSERT_EQ(dimmer.SetAndLoadCrv(&device, &list, 0, 0x6D8), 4);
    dimmer.SetOutputLimits(10, 190);
    Show(dimmer);
    EXPECT_TRUE(SaveTestPicture(dimmer.grab(), "luvo_curve_edit_form.png"));

    // The IP gateway's lux curve with one output.
    Ctx().appModeFlags.DbgMode = false;
    TLuvoCurveEditForm gateway;
    HostFillsGatewayCurve(gateway, {{50, 200}, {300, 120}, {800, 40}, {5000, 0}}, "Corridor");
    Show(gateway);
    EXPECT_TRUE(SaveTestPicture(gateway.grab(), "luvo_curve_edit_form_gateway.png"));
}

}  // namespace VORNA_UNITY_ID
