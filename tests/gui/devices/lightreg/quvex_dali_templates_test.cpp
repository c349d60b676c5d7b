// The four-channel regulator's DALI page and settings templates offscreen: the page is offered
// with a DALI controller; its check boxes and lists write their bits into the dialog's shadow,
// which OK writes and Cancel drops; a template applied from the list shows at once and OK writes
// it beside the DALI edits; a new template stands first in the list, and a cancelled description
// saves nothing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/device_template_list.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "gui/devices/dali/dali_ac_cfg_groups.h"
#include "gui/devices/lightreg/quvex_dali_page.h"
#include "gui/devices/lightreg/quvex_debug_panel.h"
#include "gui/devices/lightreg/quvex_setup_form.h"
#include "gui/devices/lightreg/quvex_template_list.h"
#include "tests/core/devices/lightreg/quvex_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// The controller comes after the three other objects that Device() builds, so its index depends on
// their order there.
constexpr size_t kAcIndex = 3;
// The controller: groups 0x05, standard mode, A8, present + active + 3 instances, channels 1-4,
// map 1 / repeat 2 / 4 channels, then zeros up to 31 bytes.
const Bytes kAcHead{8, 0x80, 0x05, 0x00, 0x10, 0xC3, 0x0F, 0x64};

// The dialog's picture for a reviewer, into the folder VORNA_PICTURES names. The offscreen screen
// (800 pixels) is narrower than the dialog with its panel open, so nothing is measured here.
void SavePicture(QWidget& form, const char* fileName) {
    // Without the variable nothing is saved. The result of save() is not looked at, so a folder
    // that does not exist gives no picture but no failure either.
    if (const char* folder = std::getenv("VORNA_PICTURES")) form.grab().save(QString(folder) + "/" + fileName);
}

// Gives each test a debug-mode program and a four-object device. The device template list belongs
// to the program context, so the tests that use it fill it themselves first.
class QuvexDaliTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().appModeFlags.DbgMode = true;
        TestCtx().messages->shown.clear();
    }
    // The flag lives in the program context, not in the fixture, so it is put back for the tests
    // that follow.
    void TearDown() override { Ctx().appModeFlags.DbgMode = false; }

    // PIR (elements on), light sensor, a second-generation regulator and the DALI controller.
    static std::unique_ptr<TTOLKElementQuvex> Device() {
        // The order fixes the indices used below: 0 PIR, 1 light sensor, 2 regulator, 3
        // controller. The controller's head is filled up with zeros to 31 bytes, on a copy, so the
        // constant stays whole.
        Bytes ac = kAcHead;
        ac.resize(31, 0);
        return MakeQuvexDevice({QuvexObjectCfg(67, {0x80, 0x17, 0x0A, 0x40}, 8), QuvexObjectCfg(83, {0x80}, 9),
                                QuvexObjectCfg(20, {0x80}, 22), ac});
    }
    // Returns a copy, so a configuration taken before an edit can be compared with the device
    // afterwards.
    static Bytes Ac(TTOLKElement& device) { return device.ObjectOfIndex(kAcIndex)->MemConfig; }
    // Hands over the messages and empties the list, so each call gives only what was said since
    // the last one; a second call in a row gives nothing.
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const MessageRequest& m : TestCtx().messages->shown) texts.push_back(m.text);
        TestCtx().messages->shown.clear();
        return texts;
    }
};

TEST_F(QuvexDaliTemplatesTest, EachDaliControlWritesItsBitsIntoTheShadowAndCancelDropsThem) {
    using Act = std::function<void(TDaliAcCfgGroups&)>;
    // Makes an action that picks an entry of one list. The index is worked out only when the
    // action runs, because it may be searched by text in the list of the dialog then open.
    const auto select = [](QComboBox* TDaliAcCfgGroups::*combo, std::function<int(QComboBox*)> index) -> Act {
        return [combo, index](TDaliAcCfgGroups& g) { (g.*combo)->setCurrentIndex(index(g.*combo)); };
    };
    struct Case {
        const char* what;
        Act act;
        size_t byte;
        uint8_t after;
    };
    // Each case changes one field and must leave the other bits of its byte alone. Group 2 turns
    // 0x05 into 0x07; address 63 is stored doubled, as 126; clearing 0x40 turns 0xC3 into 0x83. In
    // byte 7 the map sits in the top two bits and the repeat in the next two: 0x64 is 64 + 32 + 4,
    // map 2 makes it 128 + 32 + 4 = 0xA4, and repeat 3 makes it 64 + 48 + 4 = 0x74.
    const std::vector<Case> cases{
        {"device group 2", [](TDaliAcCfgGroups& g) { g.DaliACcfgDevGroupBox[1]->click(); }, 2, 0x07},
        {"short address Mask", select(&TDaliAcCfgGroups::DaliACcfgDevShortAddrCombo, [](QComboBox* c) { return c->findText("Mask"); }), 4, 255},
        {"short address A63", select(&TDaliAcCfgGroups::DaliACcfgDevShortAddrCombo, [](QComboBox* c) { return c->findText("0x 7E - A63"); }), 4, 126},
        {"AC Active off", [](TDaliAcCfgGroups& g) { g.DaliACcfgACActiveBox->click(); }, 5, 0x83},
        {"mapping index 2", select(&TDaliAcCfgGroups::DaliACcfgDDMapCombo, [](QComboBox*) { return 2; }), 7, 0xA4},
        {"repeat index 3", select(&TDaliAcCfgGroups::DaliACcfgDDRepArcCombo, [](QComboBox*) { return 3; }), 7, 0x74},
    };
    for (const Case& c : cases) {
        // A new device and dialog for each case, so the expected byte never carries an edit of an
        // earlier case.
        auto device = Device();
        const Bytes before = Ac(*device);
        TQuvexSetupForm form(nullptr, *device, false, 0);
        form.show();
        form.AdvanceBitBtn->click();
        TQuvexDebugPanel& panel = *form.DebugPart;
        ASSERT_TRUE(panel.DebugPages->isTabVisible(panel.DebugPages->indexOf(panel.DaliPage))) << "a controller";
        TDaliAcCfgGroups& g = *form.DaliPart->Groups;
        EXPECT_EQ(g.DaliACcfgDDActiveLabel->text(), "DDActive (povoleni pristupu k DALI):");
        EXPECT_EQ(g.DaliACcfgDDMapCombo->currentText(), "Reg0-1;Reg1-1;Reg0-2;Reg1-2;");
        EXPECT_EQ(g.DaliACcfgNoInstLabel->text(), "Number of instances: 3");
        c.act(g);
        // The shadow starts with a length byte, which the device's configuration does not have,
        // hence the + 1. The same byte is the 1F (31) that opens the debug text.
        EXPECT_EQ(form.model.NastaveniDaliAc[c.byte + 1], c.after) << c.what;
        EXPECT_TRUE(form.model.ChangeObjDaliAC) << c.what;
        EXPECT_TRUE(panel.DbgDaliACCfg->text().startsWith("DaliACCfg:1F 08 80")) << c.what;
        EXPECT_TRUE(panel.DbgDaliACCfg->text().contains(QString::asprintf(" %02X", c.after))) << c.what << ": shown";
        EXPECT_EQ(Ac(*device), before) << c.what << ": nothing before OK";
        form.CancelButton->click();
        EXPECT_EQ(Ac(*device), before) << c.what;
        // Still msRead after Cancel: the object was not marked for writing, as OK would have done
        // with msChange.
        EXPECT_EQ(device->ObjectOfIndex(kAcIndex)->MemConfigState, msRead) << c.what;
    }
}

TEST_F(QuvexDaliTemplatesTest, DaliEditsAndAnAppliedTemplateReachTheDeviceOnOk) {
    // One template for another device family and one for this one; the number after the word
    // Template tells them apart. The second has a valid text for object 0 and no hex pair at all
    // for object 1.
    Ctx().deviceTemplates.Items = {"Template9501;(first generation);OC0=4399;",
                                   "Template1C01;(Corridor);OC0=4381071420;OC1=XX;"};
    auto device = Device();
    const Bytes light = device->ObjectOfIndex(1)->MemConfig;
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    ASSERT_TRUE(form.TemplateCombo->isVisible());
    // Entry 0 is the one that makes a new template, so the family's single template stands at
    // index 1.
    ASSERT_EQ(form.TemplateCombo->count(), 2) << "only the family's template";
    EXPECT_EQ(form.TemplateCombo->itemText(0), "New templates");
    EXPECT_EQ(form.TemplateCombo->itemText(1), "Corridor") << "named by its description, not its bytes";
    EXPECT_EQ(form.TemplateCombo->itemData(1).toString(), "(Corridor);OC0=4381071420;OC1=XX;");
    EXPECT_EQ(form.TemplateCombo->currentIndex(), -1);
    EXPECT_EQ(form.TemplateCombo->currentText(), "") << "the placeholder says what the list holds";
    EXPECT_EQ(form.TemplateCombo->placeholderText(), "Settings templates");
    form.AdvanceBitBtn->click();
    TQuvexDebugPanel& panel = *form.DebugPart;
    panel.DebugPages->setCurrentWidget(panel.DaliPage);
    TDaliAcCfgGroups& g = *form.DaliPart->Groups;
    // Groups 2 and 8 are switched on and group 1 off: 0x05 becomes 0x07, then 0x87, then 0x86,
    // which is the byte expected after OK.
    g.DaliACcfgDevGroupBox[1]->click();
    g.DaliACcfgDevGroupBox[7]->click();
    g.DaliACcfgDevGroupBox[0]->click();
    // Lets the pending layout work finish, so the widths compared next are the final ones.
    QApplication::processEvents();
    EXPECT_GE(panel.minimumWidth(), panel.DaliPage->minimumSizeHint().width()) << "the open panel holds the DALI rows";
    SavePicture(form, "quvex_dali_page.png");

    // The signal is sent by hand because Qt emits activated only for a choice made by the user,
    // not for setCurrentIndex.
    emit form.TemplateCombo->activated(1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Template used."});
    EXPECT_EQ(form.TemplateCombo->currentIndex(), -1) << "no item stays selected";
    // The leading 08 is the length. After it stand the type 43 and the template's 81 07 14 20,
    // then zeros up to eight bytes.
    EXPECT_EQ(panel.DebugObjPirCfgLabel->text(), "PirCfg:08 43 81 07 14 20 00 00 00") << "shown at once";
    EXPECT_TRUE(form.model.ChangeObjPIR);
    EXPECT_TRUE(form.model.ChangeObjLight) << "OC1 is there, even with no byte to take";

    // One OK writes both kinds of change: the DALI edits made before the template was applied must
    // not be lost by it.
    form.OKButton->click();
    Bytes ac = kAcHead;
    ac.resize(31, 0);
    ac[2] = 0x86;  // groups 2, 3 and 8
    EXPECT_EQ(Ac(*device), ac);
    EXPECT_EQ(device->ObjectOfIndex(kAcIndex)->MemConfigState, msChange);
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig, (Bytes{67, 0x81, 0x07, 0x14, 0x20, 0, 0, 0}));
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfigState, msChange);
    // The object was marked as changed above, but with no byte to take from the template its
    // configuration must come out the same.
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfig, light) << "XX is no hex pair";
    EXPECT_EQ(device->ObjectOfIndex(2)->MemConfigState, msRead) << "no OC2";
}

TEST_F(QuvexDaliTemplatesTest, ANewTemplateStandsFirstAndACancelledDescriptionSavesNothing) {
    Ctx().deviceTemplates.Items = {"Template1C01;(Corridor);OC0=43;"};
    auto device = Device();
    TQuvexSetupForm form(nullptr, *device, false, 0);
    // An empty answer stands for a cancelled question. The function below reads this variable at
    // each call, so setting it later changes the next reply.
    std::optional<QString> answer;
    // Takes the place of the input dialog, which would wait for a user, and checks what the user
    // would be asked. It must be set before the first entry is activated.
    form.TemplatePart->AskText = [&answer](const QString& title, const QString& prompt, const QString& value) {
        EXPECT_EQ(title, "Creating new template");
        EXPECT_EQ(prompt, "Put description of teplate");
        EXPECT_EQ(value, "My setting");
        return answer;
    };
    form.show();

    emit form.TemplateCombo->activated(0);
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "cancelled";
    EXPECT_EQ(Ctx().deviceTemplates.Items, std::vector<std::string>{"Template1C01;(Corridor);OC0=43;"});
    EXPECT_EQ(form.TemplateCombo->currentIndex(), -1);

    answer = "Office";
    emit form.TemplateCombo->activated(0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"New template created."});
    ASSERT_EQ(Ctx().deviceTemplates.Items.size(), 2u);
    // The template holds the device's present settings: 43 is the type 67 in hex, then 80 17 0A 40
    // and three zeros make the eight bytes of the PIR.
    EXPECT_TRUE(Ctx().deviceTemplates.Items[0].starts_with("Template1C01;(Office);OC0=4380170A40000000;OC1="));
    // The new template takes number 01, so the older one moves down and is renumbered from 1C01 to
    // 1C02, its description and bytes unchanged.
    EXPECT_EQ(Ctx().deviceTemplates.Items[1], "Template1C02;(Corridor);OC0=43;");
    ASSERT_EQ(form.TemplateCombo->count(), 3);
    EXPECT_EQ(form.TemplateCombo->itemText(1), "Office");
    EXPECT_TRUE(form.TemplateCombo->itemData(1).toString().startsWith("(Office);OC0="));
    EXPECT_EQ(form.TemplateCombo->currentIndex(), -1);
    // Cancel drops the dialog's edits but must not take back a template already made.
    form.CancelButton->click();
    EXPECT_EQ(Ctx().deviceTemplates.Items.size(), 2u) << "the template list is the program's, not the dialog's";
}

// A template text may be 1000 characters long: the list does not widen the dialog with it (the
// dialog could grow past the screen, its OK out of reach), and its popup shows the texts whole,
// as wide as the screen allows.
TEST_F(QuvexDaliTemplatesTest, ATemplatesTextNeitherWidensTheDialogNorIsCutInThePopup) {
    auto device = Device();
    // The dialog's width before this test puts its own templates in the list; both cases must keep
    // to it.
    int plain = 0;
    {
        // The block closes this dialog before the next one opens on the same device.
        TQuvexSetupForm form(nullptr, *device, false, 0);
        form.show();
        plain = form.width();
    }
    struct Case {
        const char* what;
        std::string description;
        bool screenWide;
    };
    // Nine hundred characters are certain to need more than the screen's width, while the short
    // text fits, so the two cases meet both sides of the limit.
    const Case cases[] = {{"short", "Corridor", false}, {"long", std::string(900, 'x'), true}};
    for (const Case& c : cases) {
        const std::string text = "(" + c.description + ");OC0=43;";
        Ctx().deviceTemplates.Items = {"Template1C01;" + text};
        TQuvexSetupForm form(nullptr, *device, false, 0);
        form.show();
        ASSERT_EQ(form.TemplateCombo->count(), 2) << c.what;
        EXPECT_EQ(form.width(), plain) << c.what << ": the list keeps its width";
        // The width is set on the popup's view beforehand, so it can be read without opening the
        // popup.
        const int popup = form.TemplateCombo->view()->minimumWidth();
        const int screen = form.screen()->availableGeometry().width();
        if (c.screenWide) {
            EXPECT_EQ(popup, screen) << c.what;
        } else {
            // Measured with the view's own font. The text compared is the whole template text,
            // longer than the description that names the entry.
            EXPECT_GE(popup, form.TemplateCombo->view()->fontMetrics().horizontalAdvance(QString::fromStdString(text)))
                << c.what << ": the whole text";
            EXPECT_LT(popup, screen) << c.what;
        }
    }
}

// The debug panel widens the dialog to the right: a dialog that stood near the screen's right
// edge is pulled back, so that its title bar and its OK and Cancel stay within reach.
TEST_F(QuvexDaliTemplatesTest, TheDialogWidenedByItsDebugPanelIsPulledBackOntoTheScreen) {
    auto device = Device();
    TQuvexSetupForm form(nullptr, *device, false, 0);
    form.show();
    const QRect area = form.screen()->availableGeometry();
    form.move(area.left() + 300, area.top() + 20);
    // The move has to take effect before the panel opens, or the widening would start from the old
    // position.
    QApplication::processEvents();
    form.AdvanceBitBtn->click();
    QApplication::processEvents();
    // The frame is measured, not the inner area, because the title bar must stay on the screen as
    // well.
    const QRect frame = form.frameGeometry();
    EXPECT_GE(frame.left(), area.left());
    // A dialog wider than the screen cannot fit at both ends. Then its left edge must lie exactly
    // at the screen's left edge and the right one may stick out.
    EXPECT_TRUE(frame.right() <= area.right() || frame.left() == area.left())
        << frame.left() << ".." << frame.right() << " on " << area.left() << ".." << area.right();
    EXPECT_GE(frame.top(), area.top());
    EXPECT_TRUE(frame.bottom() <= area.bottom() || frame.top() == area.top()) << frame.top() << ".." << frame.bottom();

    // The open panel's texts, filled by a state refresh, may widen the dialog again later.
    form.move(area.right() + 1 - form.frameGeometry().width(), area.top() + 20);  // flush with the right edge
    QApplication::processEvents();
    // Growing by 40 pixels from a flush position would put the right edge 40 pixels outside,
    // unless the dialog is moved left by as much.
    form.resize(form.width() + 40, form.height());
    QApplication::processEvents();
    EXPECT_LE(form.frameGeometry().right(), area.right()) << "pulled back by what it grew";
    EXPECT_GE(form.frameGeometry().left(), area.left());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
