// The transmitter panel drawn in a host panel, worked as a user works it, and the port that
// builds it for the device model.
#include "gui/setup/qt_sens_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app_setup_record.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/main_window_caption.h"
#include "core/model/program_context.h"
#include "core/setup/sens_display_code.h"
#include "gui/setup/qt_sens_panel_port.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using C = TSensControl;

// A receiving device that takes links of every message-type group.
constexpr uint32_t kTakesEveryGroup = 0x3F0100;

// A missing widget or one of another class fails the test with the control's number, yet null is
// still returned, so the caller must name the class the panel really uses.
template <typename W>
W* As(const TQtSensPanel& panel, C c) {
    auto* w = qobject_cast<W*>(panel.Widget(c));
    EXPECT_NE(w, nullptr) << int(c);
    return w;
}

// Sends the double-click event alone, straight to the widget, without the presses and releases a
// real mouse would add.
void DoubleClick(QWidget* w) {
    const QPointF at(w->width() / 2.0, 5);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Chooses the item with the value as a user would.
void Choose(QComboBox* combo, int value) {
    // The value is the item's data, not its row. An absent value gives -1 and stops here, before
    // the combo is touched.
    const int index = combo->findData(value);
    ASSERT_GE(index, 0) << value;
    combo->setCurrentIndex(index);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is raised here.
    emit combo->activated(index);
}

class QtSensPanelTest : public SensTexts {
protected:
    std::unique_ptr<SensTestDevice> device = MakeSensDevice(2);
    TTOLKObject* channel = device->ObjectOfIndex(1);
    TTOLKTxRec* record = device->NewTxRec(16, 0);
    TPanelHost host;

    // The override replaces the base's SetUp, so that one has to be called explicitly or its
    // preparation would be skipped.
    void SetUp() override {
        SensTexts::SetUp();
        host.resize(600, 150);
    }

    std::unique_ptr<TQtSensPanel> Open(int32_t sensType, std::array<uint8_t, 3> condition) {
        // Channel and record have to be ready before the panel is constructed on them. TxRecNew
        // comes first, and then bytes 4 to 6, the condition, are overwritten with the case's own
        // values.
        channel->MemConfig = {static_cast<uint8_t>(sensType & 0xFF), 0x90};
        TUniSensGrafika::TxRecNew(channel, record);
        for (int i = 0; i < 3; ++i) record->Data()[4 + i] = condition[static_cast<size_t>(i)];
        auto panel = std::make_unique<TQtSensPanel>(&host, channel, record);
        panel->SetSensType(sensType, "Base/Sens/");
        panel->Show(0);
        host.show();
        // Pending show and layout events are handled here, so callers can read visibility and
        // geometry straight away.
        QApplication::processEvents();
        return panel;
    }

    // Every control shown lies inside the frame, and the frame inside the host; none covers
    // another or cuts its caption off.
    void ExpectNothingCutOff(const TQtSensPanel& panel) {
        // The frame's geometry is in the host's coordinates and its children's geometry in the
        // frame's, so each is compared with the rectangle of its own parent.
        const QRect frame = panel.Group()->geometry();
        EXPECT_TRUE(host.rect().contains(frame)) << "frame " << frame.width() << " in host " << host.width();
        std::vector<QWidget*> shown;
        // Only direct children are taken: the inner parts of a combo belong to it and would count
        // as overlapping. The picture is left out of the checks altogether.
        for (QWidget* w : panel.Group()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && w != panel.Widget(C::SensImg)) shown.push_back(w);
        for (QWidget* w : shown) {
            EXPECT_TRUE(panel.Group()->rect().contains(w->geometry())) << Name(w);
            if (auto* box = qobject_cast<QAbstractButton*>(w)) {
                // The size hint of a button includes its caption, so a narrower box or radio would
                // cut the text off.
                EXPECT_GE(w->width(), box->sizeHint().width()) << Name(w);
            }
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->currentText()), TextRoom(combo))
                    << "combo cuts " << combo->currentText().toStdString();
            }
            for (QWidget* other : shown) {
                if (other == w) continue;
                EXPECT_FALSE(w->geometry().intersects(other->geometry())) << Name(w) << " on " << Name(other);
            }
        }
    }

    // Room for the text of a combo's selected item.
    static int TextRoom(const QComboBox* combo) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // initFrom copies only what all widgets have in common. The editable flag has to be set by
        // hand, since the style may place the text field differently for an editable combo.
        option.editable = combo->isEditable();
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    }

    static std::string Name(const QWidget* w) {
        // Gives a failure message something readable: the caption where there is one, otherwise
        // the class name.
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text().toStdString();
        if (auto* label = qobject_cast<const QLabel*>(w)) return label->text().toStdString();
        return w->metaObject()->className();
    }

    void SavePicture(const std::string& name) {
        // Pictures are written only when the environment variable names a folder, so an ordinary
        // run leaves no files. They are for looking at; nothing is compared with them.
        if (const char* folder = std::getenv("VORNA_PICTURES"))
            host.grab().save(QString(folder) + "/" + QString::fromStdString(name));
    }
};

TEST_F(QtSensPanelTest, ClickingABoxRewritesTheConditionAndRaisesTheChange) {
    std::vector<int32_t> buttons;
    std::vector<void*> senders;
    // The handler is set before Open because showing the panel already raises one change, with
    // button 0, which is checked first.
    device->SensOnChange = [&](void* sender, int32_t, int32_t btn, TUniSensGrafika*) {
        senders.push_back(sender);
        buttons.push_back(btn);
    };
    auto panel = Open(0x4F00, {0x00, 0, 0});
    ASSERT_EQ(buttons, std::vector<int32_t>{0});
    EXPECT_EQ(senders[0], panel->Group());
    EXPECT_EQ(panel->Group()->parentWidget(), &host);
    EXPECT_TRUE(panel->Group()->isVisible());
    EXPECT_EQ(As<QLabel>(*panel, C::SensLabel)->text().toStdString(), channel->Nazev(true, false, true));
    auto* on1 = As<QCheckBox>(*panel, C::BSOn1Box);
    EXPECT_TRUE(on1->isVisible());
    EXPECT_EQ(on1->text().toStdString(), BaseSens("BS/TopLeft"));

    // Ticking this box puts 0x08 into the condition and reports button 0x18. The converter choice
    // 16 then adds 0x10, giving 0x18 in the condition, while the button reported changes to 0x14.
    on1->click();
    EXPECT_EQ(panel->ActTxRecData[4], 0x08);
    EXPECT_EQ(buttons.back(), 0x18);
    EXPECT_TRUE(on1->isChecked());
    // The edits so far are in ActTxRecData; after TxRecUpdate the record holds them too.
    EXPECT_EQ(panel->TxRecUpdate(nullptr, nullptr), 1);
    EXPECT_EQ(record->Data()[4], 0x08);

    // The converter: inversion reports the pair's other item.
    Choose(As<QComboBox>(*panel, C::BSConvertCombo), 16);
    EXPECT_EQ(panel->ActTxRecData[4], 0x18);
    EXPECT_EQ(buttons.back(), 0x14);
    ExpectNothingCutOff(*panel);
    SavePicture("sens_panel_buttons.png");
}

TEST_F(QtSensPanelTest, DoubleClickSwitchesTheDebugCaption) {
    Ctx().appSetup.VazbyDebug = true;
    auto panel = Open(0x4F00, {0x00, 0, 0});
    auto* on2 = As<QCheckBox>(*panel, C::BSOn2Box);
    EXPECT_EQ(panel->Group()->title(), "");
    DoubleClick(panel->Group());
    // The title is read after a change that follows the double click. This click also sets 0x02 in
    // the condition, which the caption must show as "02 00 00".
    on2->click();
    EXPECT_EQ(panel->Group()->title().toStdString(), panel->DebugCaption());
    EXPECT_TRUE(panel->Group()->title().startsWith("*TxRec[]= "));
    EXPECT_TRUE(panel->Group()->title().contains(" 02 00 00, SensUniType=")) << "the change is in it";
    SavePicture("sens_panel_debug.png");
    DoubleClick(panel->Group());
    // The box is clicked again so that a change follows the second double click as well; the title
    // is then empty.
    on2->click();
    EXPECT_EQ(panel->Group()->title(), "");
}

TEST_F(QtSensPanelTest, ProgrammaticChangesNeverReachTheCondition) {
    std::vector<int32_t> inputs;
    device->SensOnChange = [&](void*, int32_t input, int32_t, TUniSensGrafika*) { inputs.push_back(input); };
    // Showing a new data link checks the any-message radio button from the program.
    auto panel = Open(0x112E009, {0xFF, 0xFF, 0xFF});
    auto* any = As<QRadioButton>(*panel, C::P0Ch1Radio);
    auto* compare = As<QRadioButton>(*panel, C::P0Ch2Radio);
    EXPECT_TRUE(any->isChecked());
    EXPECT_FALSE(panel->Widget(C::P0ConvertCombo)->isVisible());
    EXPECT_EQ(std::vector<uint8_t>(panel->ActTxRecData.begin() + 4, panel->ActTxRecData.begin() + 7),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(inputs.size(), 1u);

    // Leaving "any message" replaces all three bytes: 0x0C, then 1 and 0 as the starting values of
    // the comparison.
    compare->click();
    EXPECT_EQ(std::vector<uint8_t>(panel->ActTxRecData.begin() + 4, panel->ActTxRecData.begin() + 7),
              (std::vector<uint8_t>{0x0C, 1, 0}));
    EXPECT_FALSE(any->isChecked());
    EXPECT_TRUE(As<QCheckBox>(*panel, C::BSOn1Box)->isChecked());
    auto* values = As<QComboBox>(*panel, C::P0Ch1KorekceCombo);
    EXPECT_TRUE(values->isVisible());
    EXPECT_EQ(values->count(), 256);
    // The combo has one item for each value of a byte. The choice of 200 goes into byte 6 and into
    // the caption of the box.
    Choose(values, 200);
    EXPECT_EQ(panel->ActTxRecData[6], 200);
    EXPECT_EQ(As<QCheckBox>(*panel, C::BSOn1Box)->text(), "B1 == 200");
    // The three are the opening, the click on the compare radio and the chosen value. Filling the
    // 256 items must add none.
    EXPECT_EQ(inputs.size(), 3u) << "one change per user action, none for the refills";
    ExpectNothingCutOff(*panel);
    SavePicture("sens_panel_data.png");

    any->click();
    EXPECT_EQ(panel->ActTxRecData[4], 0xFF);
    EXPECT_FALSE(values->isVisible());
}

TEST_F(QtSensPanelTest, TypedGroupCode) {
    auto panel = Open(0x800F01, {0x0F, 0, 0});
    auto* edit = As<QLineEdit>(*panel, C::BSCodeEdit);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->maxLength(), 5);
    edit->setFocus();
    edit->selectAll();
    // insert counts as an edit by the user and emits textEdited, whereas setText below does not.
    // The text replaces the selection and is read as hexadecimal: "#1F" gives 0x00, 0x1F.
    edit->insert("#1F");
    EXPECT_EQ(panel->ActTxRecData[5], 0);
    EXPECT_EQ(panel->ActTxRecData[6], 0x1F);
    EXPECT_EQ(edit->text(), "#1F");
    edit->setText("77");
    EXPECT_EQ(panel->ActTxRecData[6], 0x1F) << "only typing is the user's";
    ExpectNothingCutOff(*panel);
}

TEST_F(QtSensPanelTest, EveryEditorFitsItsFrame) {
    // Each row is a sensor type, the three condition bytes it opens with and the name of its
    // picture. The condition matters as much as the type, since it decides which controls are
    // shown: 0x8F04 appears with several conditions.
    const struct {
        int32_t sensType;
        std::array<uint8_t, 3> condition;
        const char* picture;
    } cases[] = {
        {0x4F00, {0x0A, 0, 0}, "buttons_four"},          {0x8C00, {0x2C, 0, 0}, "buttons_pair_compliance"},
        {0x1A00, {0x0A, 0, 0}, "buttons_up_down_stop"}, {0x54F00, {0x1A, 0, 0}, "buttons_turned_inverted"},
        {0x64F00, {0x0F, 0, 0}, "buttons_column"},        {0x84F00, {0x05, 0, 0}, "buttons_cross"},
        {0xA0B00, {0x0B, 0, 0}, "buttons_three"},         {0xFF02, {0x2A, 0, 0}, "contacts"},
        {0x404F01, {0x0F, 0, 5}, "code_combo"},           {0x804F01, {0x0F, 0, 5}, "code_edit"},
        {0xC04F01, {0x0F, 0, 2}, "code_radios"},          {0x112E009, {0x28, 2, 0x0F}, "data_bits"},
        {0x113E00E, {0x00, 0, 7}, "data_compare"},        {0x0D, {0, 0, 0}, "states"},
        {0x8F04, {0x0C, 20, 180}, "percent_range"},       {0x0F04, {0x1C, 20, 0}, "percent_range_one_level"},
        {0x8F04, {0xB0, 0x10, 0xF0}, "percent_offsets"},  {0x8F04, {0xE0, 0, 101}, "percent_compare"},
        {0x8F04, {0xC0, 0, 0}, "percent_second_level"},    {0x308F04, {0x48, 0, 0}, "percent_states_warning"},
        {0x3F04, {0x6A, 0, 0}, "percent_compliance"},      {0x8F07, {0x80, 0, 0}, "percent_group7"},
        {0x808F07, {0x90, 0, 5}, "percent_code_edit"},     {0xC08F07, {0x48, 0, 2}, "percent_code_radios"},
        {0x0F05, {0x00, 0, 0}, "analog_any_change"},       {0x0F05, {0x84, 0x61, 0xA8}, "analog_integer_above"},
        {0x20F06, {0xF4, 0x1C, 0xC0}, "analog_real_not_equal"}, {0x3F06, {0x4A, 0, 0}, "analog_states"},
        {0x3F06, {0x6A, 0, 0}, "analog_compliance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Set for each case before opening, so that no case brings up the message about a link the
        // receiving device does not take.
        device->FWAbleFnc = kTakesEveryGroup;
        auto panel = Open(c.sensType, c.condition);
        // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
        // follows: unsplit, the C would become part of the escape.
        panel->Control(C::AVValUnitLabel).Caption = "\xC2\xB0" "C";
        // Open passes no group names, so they are filled in here. The first combo item has the
        // value 5 and the radios have tags 1 to 4, which match the codes 5 and 2 in the conditions
        // of the code_combo and code_radios cases.
        if (SensGroupCodeMode(c.sensType) == 1) {
            panel->Control(C::BSCodeCombo).Items = {{"Living room", 5}, {"Kitchen, on only", (105 << 16) | 6}};
        } else if (SensGroupCodeMode(c.sensType) == 3) {
            const C radios[] = {C::BSCodeRadio0, C::BSCodeRadio1, C::BSCodeRadio2, C::BSCodeRadio3};
            for (int i = 0; i < 4; ++i) {
                panel->Control(radios[i]).Caption = "Group " + std::to_string(i + 1);
                panel->Control(radios[i]).Tag = i + 1;
            }
        }
        // The captions were changed in the panel's control descriptions after Open had shown it.
        // Showing it again brings them to the widgets and lays these out for the new text widths.
        panel->Show(0);
        QApplication::processEvents();
        ExpectNothingCutOff(*panel);
        SavePicture(std::string("sens_panel_") + c.picture + ".png");
    }
}

// Types the text into the edit character by character, as a user would.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // Each insert emits textEdited once, so the panel handles every intermediate text. The first
    // character replaces the selected old text.
    for (const QChar ch : text) edit->insert(QString(ch));
}

TEST_F(QtSensPanelTest, TypedRealThresholdWithTheLocaleSeparator) {
    // The separator is set before the panel opens, so the stored value is already shown with it.
    Ctx().decimalSeparator = ',';
    device->FWAbleFnc = kTakesEveryGroup;
    auto panel = Open(0x0F06, {0x80, 0x00, 0x01});
    auto* edit = As<QLineEdit>(*panel, C::AVValEdit);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->maxLength(), 10);
    std::vector<QString> whileTyping;
    // Qt runs slots in the order they were connected, so this one records the text as it stands
    // after handlers the panel connected during Open.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&] { whileTyping.push_back(edit->text()); });
    TypeInto(edit, "25,5");
    // "25," is the critical step: it already reads as 25, and writing that back would remove the
    // comma before the last digit is typed.
    EXPECT_EQ(whileTyping, (std::vector<QString>{"2", "25", "25,", "25,5"})) << "nothing typed is rewritten";
    EXPECT_EQ(edit->text(), "25,5");
    // The first byte went from 0x80 to 0x84 as the value was typed, and the other two hold 25,5 in
    // its stored form.
    EXPECT_EQ(std::vector<uint8_t>(panel->ActTxRecData.begin() + 4, panel->ActTxRecData.begin() + 7),
              (std::vector<uint8_t>{0x84, 0x1C, 0xC0}));
    EXPECT_EQ(As<QCheckBox>(*panel, C::BSOn1Box)->text().toStdString(), BaseSens("AV/ConvBoxMax") + " 25,5 ");
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    ExpectNothingCutOff(*panel);

    // A value its range does not take is shown as stored at once.
    panel.reset();
    auto ranged = Open(0x10F06, {0x80, 0x00, 0x01});
    auto* rangedEdit = As<QLineEdit>(*ranged, C::AVValEdit);
    TypeInto(rangedEdit, "20000");
    // The text stays below 13000 up to "2000"; the fifth digit makes it 20000, and the edit is
    // rewritten at once.
    EXPECT_EQ(rangedEdit->text(), "13000");
    SavePicture("sens_panel_analog_typed.png");
}

TEST_F(QtSensPanelTest, AThresholdThatIsNoNumberStoresNothingAndTheEditShowsWhatIsStored) {
    Ctx().decimalSeparator = ',';
    device->FWAbleFnc = kTakesEveryGroup;
    const std::vector<uint8_t> stored{0x84, 0x1C, 0xC0};  // 25,5
    auto panel = Open(0x0F06, {stored[0], stored[1], stored[2]});
    auto* edit = As<QLineEdit>(*panel, C::AVValEdit);
    const auto condition = [&] {
        return std::vector<uint8_t>(panel->ActTxRecData.begin() + 4, panel->ActTxRecData.begin() + 7);
    };
    ASSERT_EQ(edit->text(), "25,5");
    edit->setFocus();
    // Pasted whole: beyond a double, it reads as no number.
    edit->selectAll();
    // The text goes in with one insert. Typed singly, "1" would already be a valid number and
    // would be stored before the rest arrived.
    edit->insert("1e400");
    EXPECT_EQ(condition(), stored);
    EXPECT_EQ(edit->text(), "25,5") << "the edit shows the value stored, not 0";
    // Emptied, it may still become a number; leaving it shows the value stored.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // The empty text has to stay while the edit is in use, or the user could not clear it to type
    // a new number. Return ends the editing and brings the stored value back.
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(condition(), stored);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "25,5");
    EXPECT_EQ(condition(), stored);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
}

TEST_F(QtSensPanelTest, WarningsOfTheValueEditors) {
    // The percent editor's warning label: red, bold and italic, its hint in lines.
    auto percent = Open(0x308F04, {0x48, 0, 0});
    auto* label = As<QLabel>(*percent, C::SensUni2Label);
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(label->text().toStdString(), BaseSens("P0/WarnCSAll") + " ");
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->font().italic());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(label->toolTip().contains('\n'));
    // The hint's lines must be separated by a bare line feed, with no carriage return left over
    // from the text.
    EXPECT_FALSE(label->toolTip().contains('\r'));
    EXPECT_FALSE(As<QLabel>(*percent, C::SensLabel)->font().italic()) << "the title keeps its font";
    ExpectNothingCutOff(*percent);
    // Ticking a compliance item takes the warning away.
    Choose(As<QComboBox>(*percent, C::BSConvertCombo), 0x2F);
    EXPECT_EQ(percent->ActTxRecData[4], 0x6F);
    EXPECT_FALSE(label->isVisible());

    // A receiving device without analog links is told once, in the main window's name.
    device->FWAbleFnc = 0x10100;
    auto analog = Open(0x0F05, {0x84, 0x61, 0xA8});
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].caption, MainWindowCaption());
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Sens/InvalidCoupl"));
    // The click sets 0x40, turning 0x84 into 0xC4. The count of messages stays at one, so a later
    // change does not repeat the warning.
    As<QCheckBox>(*analog, C::BSOff1Box)->click();
    EXPECT_EQ(analog->ActTxRecData[4], 0xC4);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
}

TEST_F(QtSensPanelTest, GroupCodeRadiosAreAChoiceOfTheirOwn) {
    auto panel = Open(0xC08F07, {0x80, 0, 2});
    // Radio buttons with the same parent exclude each other by default in Qt. The kind and the
    // group code are two separate choices, so the panel has to keep them apart.
    const C radios[] = {C::BSCodeRadio0, C::BSCodeRadio1, C::BSCodeRadio2, C::BSCodeRadio3};
    for (int i = 0; i < 4; ++i) {
        panel->Control(radios[i]).Caption = "Group " + std::to_string(i + 1);
        panel->Control(radios[i]).Tag = i + 1;
    }
    panel->Show(0);
    auto* first = As<QRadioButton>(*panel, C::P0Ch1Radio);
    auto* group3 = As<QRadioButton>(*panel, C::BSCodeRadio2);
    EXPECT_TRUE(first->isChecked());
    // Code 2 in the record selects the second radio, whose tag is 2. Clicking the third then
    // stores its tag 3 in byte 6.
    EXPECT_TRUE(As<QRadioButton>(*panel, C::BSCodeRadio1)->isChecked());
    group3->click();
    EXPECT_TRUE(first->isChecked()) << "choosing a code keeps the kind";
    EXPECT_EQ(panel->ActTxRecData[6], 3);
    As<QRadioButton>(*panel, C::P0StateRadio)->click();
    EXPECT_EQ(panel->ActTxRecData[4], 0x68);
    EXPECT_TRUE(group3->isChecked()) << "choosing the kind keeps the code";
    EXPECT_FALSE(first->isChecked());
    ExpectNothingCutOff(*panel);
}

TEST_F(QtSensPanelTest, PictureAndHostSize) {
    TempFolder folder;
    const std::string png = folder / "device.png";
    QImage image(40, 80, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    const std::string notAPicture = folder / "broken.bmp";
    // The name ends like a picture's but the content is plain text, so loading fails on the
    // content and not on a missing file.
    TempFolder::WriteFile(notAPicture, "this is text");

    auto panel = Open(0x4F00, {0x0A, 0, 0});
    EXPECT_EQ(host.height(), panel->Frame.Height + 4) << "the host takes the group's height";
    EXPECT_GE(host.minimumWidth(), 370);
    auto* picture = As<QLabel>(*panel, C::SensImg);
    EXPECT_EQ(panel->LoadPicture(png, 50), 1);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(picture->height(), panel->Frame.Height - 20);
    EXPECT_EQ(picture->width(), picture->height() / 2);
    // QRect's right edge is left + width - 1, hence the + 1. The picture ends 5 pixels before the
    // frame's edge: at 975 once the frame is 980 wide.
    EXPECT_EQ(picture->geometry().right() + 1, panel->Group()->width() - 5);

    host.resize(1000, host.height());
    QApplication::processEvents();
    EXPECT_EQ(panel->Group()->width(), 980) << "the frame follows the host";
    EXPECT_EQ(picture->geometry().right() + 1, 975);
    SavePicture("sens_panel_picture.png");

    EXPECT_EQ(panel->LoadPicture(notAPicture, 100), 0) << "a file the framework cannot read";
    // A failed load also hides the picture shown before; the old one does not stay.
    EXPECT_FALSE(picture->isVisible());
}

TEST_F(QtSensPanelTest, PortBuildsAndFreesThePanelOfASpecialObject) {
    // The context takes ownership of the port, which has to be in place before the device is asked
    // for a panel.
    Ctx().SetSensPanelPort(std::make_unique<QtSensPanelPort>());
    TTOLKObject* special = channel;
    special->Index = -1000;
    EXPECT_EQ(Ctx().sensPanelPort().Create(nullptr, special, record, {}), nullptr) << "no host, no panel";
    EXPECT_EQ(device->GenerujSnimacPanel(&host, special, record, 0), 1);
    ASSERT_NE(device->SensGraphics, nullptr);
    // The device owns the panel. This pointer is only for looking and must not be used after
    // UvolniSnimacPanel.
    auto* panel = dynamic_cast<TQtSensPanel*>(device->SensGraphics.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->SensType, 2048u);
    EXPECT_EQ(panel->LngPath, "Base/SensLFB/LFB0000/");
    EXPECT_EQ(host.findChildren<TSensGroupBox*>().size(), 1);
    // One button: only its box shows.
    EXPECT_FALSE(panel->Widget(C::BSOn1Box)->isHidden());
    EXPECT_TRUE(panel->Widget(C::BSOff1Box)->isHidden());
    EXPECT_EQ(device->UvolniSnimacPanel(), 0);
    // No events are processed in between, so the frame has to be deleted at once and not by a
    // deferred delete.
    EXPECT_TRUE(host.findChildren<TSensGroupBox*>().isEmpty());

    // A host freed first takes the frame with it; the panel then frees nothing twice.
    auto other = std::make_unique<TPanelHost>();
    auto late = std::make_unique<TQtSensPanel>(other.get(), channel, record);
    // Deleting a Qt parent deletes its children, so the panel's group box is already gone here.
    // The panel's destructor has to notice this.
    other.reset();
    late.reset();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
