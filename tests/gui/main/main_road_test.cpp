// The main road an installer goes through the window, end to end against a simulated
// installation: a new project, connect, search (directly and through a repeater), take the
// found devices into the project, read all, save, close, and reopen from the recent files in a
// new window; and a push button linked to a relay, written, pressed in the installation and
// the relay's state read back. The window is driven only through its actions, trees, buttons and dialogs; the
// core is looked at only to check the outcome.

#include <gtest/gtest.h>
#include <iostream>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/device_services.h"
#include "core/app/project_file.h"
#include "core/devices/object_state_follow.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/link_record.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "core/radio/com_kernel.h"
#include "core/radio/search_params.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/main_window_core.h"
#include "gui/app/qt_file_dialog_port.h"
#include "gui/app/qt_message_port.h"
#include "gui/app/qt_pump_port.h"
#include "gui/main/comm_page.h"
#include "gui/devices/actors/relay_sens_form.h"
#include "gui/main/device_tree_view.h"
#include "gui/setup/qt_sens_panel_port.h"
#include "gui/main/links_view.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_form.h"
#include "gui/main/main_status_bar.h"
#include "gui/main/main_trees.h"
#include "gui/main/middle_pages.h"
#include "gui/main/search_panel.h"
#include "gui/main/tree_panels.h"
#include "gui/radio/com_drv_serial_setup_form.h"
#include "tests/gui/support/event_loop.h"
#include "tests/gui/support/main_window_start.h"
#include "tests/gui/support/test_pictures.h"
#include "tests/gui/support/tree_clicks.h"
#include "tests/sim/loopback_listener.h"
#include "tests/simulation/installation_file.h"
#include "tests/simulation/sim_installation.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

// A device the transceiver reaches only through the hall relay, beside the small flat.
constexpr int32_t kRepeater = 0x2F0012;
constexpr int32_t kBehindRepeater = 0x230007;

std::string SimInstallationsDir() { return SourceDir() + "/tests/simulation/installations"; }

// A search runs its rounds on the real clock: some ten seconds alone, past thirty on a machine
// busy with other programs beside. Its budget stands far above both.
constexpr int kSearchBudgetMs = 90000;

// Answers the modal dialogs the window opens as a person would: each expected one by its own
// action, in turn; any other is noted and closed with Escape, so a test sees what it did not
// expect. Every message box's text is kept.
class ModalAnswers {
public:
    using Action = std::function<bool(QWidget&)>;
    ModalAnswers() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    // The next dialog is answered by `act`, which says whether it was the dialog it expected.
    void Expect(const std::string& what, Action act) { expected_.push_back({what, std::move(act)}); }
    bool AllAnswered() const { return expected_.empty(); }
    bool WaitAnswered(int limitMs = 15000) { return RunUntil([&] { return AllAnswered(); }, limitMs); }

    std::vector<std::string> messages;
    std::vector<std::string> unexpected;

private:
    void Poll() {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) return;
        for (const QPointer<QWidget>& done : handled_)
            if (done == dialog) return;
        handled_.push_back(dialog);
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) messages.push_back(box->text().toStdString());
        if (!expected_.empty() && expected_.front().second(*dialog)) {
            expected_.erase(expected_.begin());
            return;
        }
        unexpected.push_back(dialog->metaObject()->className() + std::string(": ") + DialogText(*dialog));
        std::cerr << "unexpected " << unexpected.back() << "\n";
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
    static std::string DialogText(QWidget& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) return box->text().toStdString();
        return dialog.windowTitle().toStdString();
    }

    QTimer timer_;
    std::vector<std::pair<std::string, Action>> expected_;
    std::vector<QPointer<QWidget>> handled_;
};

// Presses `button` of a message box whose text is that of `key`.
ModalAnswers::Action Press(const std::string& key, QMessageBox::StandardButton button) {
    return [key, button](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        if (!box || box->text().toStdString() != LngText(nullptr, key)) return false;
        QAbstractButton* b = box->button(button);
        if (!b) return false;
        b->click();
        return true;
    };
}

// Types `text` into an input box (the toolkit's or the typed prompt) and presses OK.
ModalAnswers::Action Type(const QString& text) {
    return [text](QWidget& w) {
        if (!qobject_cast<QInputDialog*>(&w) && w.objectName() != "TypedPrompt") return false;
        QLineEdit* edit = w.findChild<QLineEdit*>();
        if (!edit) return false;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    };
}

// Types a path into a file dialog's name field and presses its accept button.
ModalAnswers::Action ChooseFile(const std::string& path) {
    return [path](QWidget& w) {
        auto* files = qobject_cast<QFileDialog*>(&w);
        if (!files) return false;
        auto* name = files->findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = files->findChild<QDialogButtonBox*>("buttonBox");
        if (!name || !buttons) return false;
        // Set as a paste would: typing letter by letter opens the name completer's popup.
        name->setText(QString::fromStdString(path));
        QPushButton* accept = buttons->button(QDialogButtonBox::Save);
        if (!accept) accept = buttons->button(QDialogButtonBox::Open);
        if (!accept) return false;
        accept->click();
        return true;
    };
}

// The communication setup: the network choice with the simulation's address and port, OK.
ModalAnswers::Action ChooseNetworkTransceiver(uint16_t port) {
    return [port](QWidget& w) {
        auto* setup = qobject_cast<TComDrvSerialSetupForm*>(&w);
        if (!setup) return false;
        setup->IpDeviceRadioButton->click();
        setup->TCPAddrEdit->clear();
        QTest::keyClicks(setup->TCPAddrEdit, "127.0.0.1");
        setup->TCPPortEdit->clear();
        QTest::keyClicks(setup->TCPPortEdit, QString::number(port));
        setup->OKButton->click();
        return true;
    };
}

QModelIndex FindRow(const QAbstractItemModel& model, const QString& idText, const QModelIndex& parent = {}) {
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 1, parent);
        if (i.data().toString() == idText) return i;
        const QModelIndex below = FindRow(model, idText, model.index(r, 0, parent));
        if (below.isValid()) return below;
    }
    return {};
}

std::set<int32_t> ProjectDeviceIds() {
    std::set<int32_t> ids;
    if (const TTOLKElements* list = ProjectElements())
        for (TTOLKElement* e = list->FirstElement(); e; e = e->Dalsi.get())
            if (e->Platny && e->IsInArray(laProject)) ids.insert(e->ID);
    return ids;
}

TTreeNode* NodeOf(TDeviceTree& tree, const TEIOClass* data) {
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        if (n->Data() == data) return n;
    return nullptr;
}

TTOLKElement* ProjectDevice(int32_t id) {
    const TTOLKElements* list = ProjectElements();
    return list ? list->SearchElementID(id, laProject, true) : nullptr;
}

// The memories of a device that differ from what the simulated device holds ("3: 12 of 64
// bytes", "5: missing"); empty when every memory the device holds was read as it is. A memory
// of records is read up to the end of its records and kept cleaned behind them.
std::vector<std::string> MemoryDifferences(const SimInstallation& sim, TTOLKElement& e) {
    std::vector<std::string> differences;
    for (int32_t m = 0; m < 10; ++m) {
        const std::vector<uint8_t> held = sim.Memory(e.ID, m);
        if (held.empty()) continue;
        const TTOLKMem* read = e.GetMemP(m);
        if (!read) {
            differences.push_back(std::to_string(m) + ": missing");
        } else {
            TTOLKMem simulated = *read;
            simulated.Mem = held;
            TolkMemCleanUnusedData(&simulated);
            size_t differing = held.size() == read->Mem.size() ? 0 : 1;
            for (size_t i = 0; i < std::min(held.size(), read->Mem.size()); ++i)
                if (simulated.Mem[i] != read->Mem[i]) ++differing;
            if (differing > 0 || read->State != 8)
                differences.push_back(std::to_string(m) + ": " + std::to_string(differing) + " of " +
                                  std::to_string(held.size()) + " bytes, state " + std::to_string(read->State));
        }
    }
    return differences;
}

// A memory's bytes as a project keeps them: a memory of records only up to the end of its records.
std::vector<uint8_t> Kept(const TTOLKMem& mem) {
    TTOLKMem copy = mem;
    TolkMemCleanUnusedData(&copy);
    return copy.Mem;
}

// A picture of the window for a reviewer.
void SavePicture(QWidget& window, const char* name) { SaveTestPicture(window.grab(), name); }

// A program as a person starts it: the real ports, a fresh work folder, the real clock.
class MainRoad : public testing::Test {
protected:
    MainRoad() {
        Ctx().SetClock(std::make_unique<RealClock>());
        Ctx().SetPumpPort(std::make_unique<QtPumpPort>());
        Ctx().SetMessagePort(std::make_unique<QtMessagePort>());
        Ctx().SetFileDialogPort(std::make_unique<QtFileDialogPort>());
        Ctx().SetDeviceServicesPort(std::make_unique<TTOLKDeviceServices>());
        Ctx().workFolder = work.Path().string();
        Ctx().settingsFileName = work / "VORNA.ini";
    }

    // The simulation of `file` with the device behind the hall relay added, running; on
    // `atPort`, or on a free port when it is 0.
    void StartInstallation(const std::string& file, bool withRepeatedDevice, uint16_t atPort = 0) {
        InstallationPlan plan;
        std::string error;
        ASSERT_TRUE(ReadInstallationFile(file, plan, error)) << error;
        if (withRepeatedDevice) {
            const std::string extended = work / "installation.txt";
            std::ifstream in(file);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            text += "\n230007  Relay8   2F0012   rssi=-66    # garage, behind the hall relay\n";
            TempFolder::WriteFile(extended, text);
            plan = {};
            ASSERT_TRUE(ReadInstallationFile(extended, plan, error)) << error;
        }
        SimInstallation::Options options;
        options.port = atPort;
        sim = SimInstallation::Create(plan, options, error);
        ASSERT_NE(sim, nullptr) << error;
        sim->Start();
        const std::string setup = sim->TcpSetupString();
        port = static_cast<uint16_t>(std::stoi(setup.substr(setup.rfind(':') + 1)));
    }

    // A window shown and settled on its first project.
    std::unique_ptr<TMainForm> OpenWindow() {
        auto form = std::make_unique<TMainForm>();
        EXPECT_TRUE(form->IsBuilt());
        form->resize(1280, 800);
        form->show();
        EXPECT_TRUE(WaitForStartUpProject(*form));
        EXPECT_NE(TTOLKProjectFile::GetMainProject(), nullptr);
        return form;
    }

    static QAction* Action(TMainForm& form, const char* name) { return form.Actions()->Action(name); }

    void Connect(TMainForm& form) {
        answers.Expect("communication setup", ChooseNetworkTransceiver(port));
        Action(form, "ToolSetup")->trigger();
        ASSERT_TRUE(answers.WaitAnswered());
        ASSERT_TRUE(RunUntil([&] { return Action(form, "ToolConnect")->isEnabled(); }));
        Action(form, "ToolConnect")->trigger();
        ASSERT_TRUE(RunUntil([&] { return form.Core()->RFInterfaceReady; }, 10000)) << "the transceiver answers";
    }

    // Find on the search page; the IDs the search tree shows when it ends.
    void Find(TMainForm& form) {
        TSearchPanel& panel = *form.Trees()->SearchPanel();
        ASSERT_TRUE(RunUntil([&] { return panel.FindButton()->isVisible() && panel.FindButton()->isEnabled(); }));
        QTest::mouseClick(panel.FindButton(), Qt::LeftButton);
        ASSERT_TRUE(RunUntil([&] { return !panel.FindButton()->isVisible(); }, 3000)) << "the search starts";
        ASSERT_TRUE(RunUntil([&] { return panel.FindButton()->isVisible(); }, kSearchBudgetMs)) << "the search ends";
    }

    // Selects each of `ids` in the search tree and presses "+".
    void TakeIntoProject(TMainForm& form, const std::set<int32_t>& ids) {
        TSearchPanel& panel = *form.Trees()->SearchPanel();
        TDeviceTreeView* search = form.MiddlePageControl()->SearchTreeView();
        for (int32_t id : ids) {
            const QString text = QString::fromStdString(ElementIdText(id));
            QModelIndex row;
            ASSERT_TRUE(RunUntil([&] { return (row = FindRow(*search->model(), text)).isValid(); }))
                << text.toStdString() << " is in the search tree";
            search->setCurrentIndex(row.siblingAtColumn(0));
            ASSERT_TRUE(RunUntil([&] { return panel.AddButton()->isEnabled(); }));
            panel.AddButton()->click();
            ASSERT_TRUE(RunUntil([&] { return ProjectDeviceIds().count(id) > 0; })) << text.toStdString();
        }
    }

    // A new project on the window: connected, a search run and `ids` taken from it.
    void NewProjectTaking(TMainForm& form, const std::set<int32_t>& ids) {
        Action(form, "MenuFileNew")->trigger();
        ASSERT_NO_FATAL_FAILURE(Connect(form));
        form.MiddlePageControl()->setCurrentWidget(form.MiddlePageControl()->SearchTab());
        ASSERT_NO_FATAL_FAILURE(Find(form));
        TakeIntoProject(form, ids);
    }

    static std::string ElementIdText(int32_t id) {
        char text[8];
        std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(id & 0xFFFFFF));
        return text;
    }

    // Read all from the toolbar, answered Yes.
    void ReadAll(TMainForm& form) {
        answers.Expect("read all?", Press("Messages/ReadAllSure", QMessageBox::Yes));
        Action(form, "ToolRead")->trigger();
        ASSERT_TRUE(answers.WaitAnswered());
    }

    bool SessionIdle(TMainForm& form, int limitMs) {
        TTOLKKernel& session = *form.TolkKernel();
        const bool idle = RunUntil(
            [&] {
                if (session.GetLastPrvek()) return false;
                for (int32_t id : ProjectDeviceIds())
                    if (TTOLKElement* e = ProjectDevice(id); e && (session.GetElementState(e, false) & 0x63) != 0) return false;
                return true;
            },
            limitMs);
        if (!idle) {
            std::cerr << "session " << (session.GetLastPrvek() ? ElementIdText(session.GetLastPrvek()->ID) : "-") << "\n";
            for (int32_t id : ProjectDeviceIds()) {
                TTOLKElement* e = ProjectDevice(id);
                std::cerr << ElementIdText(id) << " state " << session.GetElementState(e, false) << " cmdi "
                          << e->CMDIState << "\n";
                for (int32_t m = 0; m < 16; ++m)
                    if (const TTOLKMem* mem = e->GetMemP(m))
                        std::cerr << "  mem " << m << " state " << mem->State << " len " << mem->Mem.size() << "\n";
            }
        }
        return idle;
    }

    void SaveAs(TMainForm& form, const std::string& path) {
        answers.Expect("save as", ChooseFile(path));
        Action(form, "MenuFileSave")->trigger();
        ASSERT_TRUE(answers.WaitAnswered());
        ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(path) && TTOLKProjectFile::GetMainProject()->iSaved; }));
    }

    TempFolder work;
    std::unique_ptr<SimInstallation> sim;
    uint16_t port = 0;
    ModalAnswers answers;
};

TEST_F(MainRoad, NewProjectConnectSearchAddReadAllSaveAndReopen) {
    StartInstallation(SimInstallationsDir() + "/small_flat.txt", true);
    const std::set<int32_t> direct = {0x2F0012, 0x230005, 0x3A0001};
    std::map<int32_t, std::map<int32_t, std::vector<uint8_t>>> readMemories;
    const std::string projectPath = work / "flat.z9c";
    {
        std::unique_ptr<TMainForm> form = OpenWindow();
        Action(*form, "MenuFileNew")->trigger();
        ASSERT_TRUE(RunUntil([] { return TTOLKProjectFile::GetMainProject() && ProjectDeviceIds().empty(); }));
        Connect(*form);

        form->MiddlePageControl()->setCurrentWidget(form->MiddlePageControl()->SearchTab());
        Find(*form);
        TakeIntoProject(*form, direct);

        // The garage relay answers only through the hall relay: the search area takes its route.
        TSearchPanel& panel = *form->Trees()->SearchPanel();
        answers.Expect("search area", Type(QString::fromStdString(ElementIdText(kRepeater))));
        QTest::mouseDClick(panel.RouteEdit(), Qt::LeftButton);
        ASSERT_TRUE(answers.WaitAnswered());
        ASSERT_TRUE(SessionIdle(*form, 60000)) << "the devices taken are read first";
        Find(*form);
        TakeIntoProject(*form, {kBehindRepeater});
        std::set<int32_t> all = direct;
        all.insert(kBehindRepeater);
        EXPECT_EQ(ProjectDeviceIds(), all);

        ReadAll(*form);
        ASSERT_TRUE(SessionIdle(*form, 60000)) << "read all ends";
        for (int32_t id : all) {
            TTOLKElement* e = ProjectDevice(id);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(MemoryDifferences(*sim, *e), std::vector<std::string>{}) << ElementIdText(id);
            for (int32_t m = 0; m < 10; ++m)
                if (const TTOLKMem* mem = e->GetMemP(m)) readMemories[id][m] = Kept(*mem);
        }

        SaveAs(*form, projectPath);
        // Saved, the dimmer's setup opened online and left reads its states and its settings
        // again, and the relay's states are read: the project stays saved.
        TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
        TTOLKElement* dimmer = ProjectDevice(0x3A0001);
        TTOLKElement* relay = ProjectDevice(0x230005);
        ASSERT_TRUE(dimmer && relay && relay->Objects && dimmer->MemConfig.Mem.size() > 2);
        answers.Expect("dimmer setup", [](QWidget& w) {
            auto* dialog = qobject_cast<QDialog*>(&w);
            if (!dialog) return false;
            QTimer::singleShot(0, dialog, &QDialog::reject);
            return true;
        });
        dimmer->Nastaveni(true, 0);
        ASSERT_TRUE(answers.WaitAnswered());
        for (TTOLKObject* o = relay->Objects.get(); o; o = o->Next()) o->MemStateState = 1;
        ASSERT_TRUE(SessionIdle(*form, 60000));
        EXPECT_TRUE(project.iSaved);
        EXPECT_EQ(form->windowTitle().indexOf('*'), -1) << form->windowTitle().toStdString();
        // A read that brings other bytes than the project held changes it.
        dimmer->MemConfig.Mem[2] ^= 0xFF;
        dimmer->MemConfig.State = msPresent;
        ASSERT_TRUE(SessionIdle(*form, 60000));
        EXPECT_EQ(Kept(dimmer->MemConfig), readMemories[0x3A0001][1]);
        EXPECT_FALSE(project.iSaved);
        Action(*form, "MenuFileSave")->trigger();
        ASSERT_TRUE(RunUntil([&] { return project.iSaved; }));
        form->close();
        EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
    }

    std::unique_ptr<TMainForm> again = OpenWindow();
    QAction* recent = Action(*again, "MenuFileOpenRecentFile1");
    ASSERT_TRUE(recent->isVisible());
    recent->trigger();
    ASSERT_TRUE(RunUntil([&] {
        const TTOLKProjectFile* p = TTOLKProjectFile::GetMainProject();
        return p && std::filesystem::equivalent(p->iProjectFileName, projectPath) && ProjectDeviceIds().size() == 4;
    }));
    for (const auto& [id, memories] : readMemories) {
        TTOLKElement* e = ProjectDevice(id);
        ASSERT_NE(e, nullptr) << ElementIdText(id);
        for (const auto& [m, bytes] : memories) EXPECT_EQ(Kept(*e->GetMemP(m)), bytes) << ElementIdText(id) << " memory " << m;
    }
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

// The installation with faults, every device the search finds taken into the project: the locked
// device, one that drops out of reach after the search and one whose password the project does
// not know end in their session states, one that cuts its answers short is not taken as read, the
// working one is read completely, and the project keeps everything.
TEST_F(MainRoad, AFaultyInstallationEndsInTheFaultsStatesAndLosesNothing) {
    constexpr int32_t kWorks = 0x2F0201, kLocked = 0x3A0201, kGone = 0x210201, kCutShort = 0x230201,
                      kGuarded = 0x2A0201;
    StartInstallation(SimInstallationsDir() + "/faults.txt", false);
    const std::string projectPath = work / "faults.z9c";
    std::map<int32_t, std::map<int32_t, std::vector<uint8_t>>> readMemories;
    std::set<int32_t> taken;
    {
        std::unique_ptr<TMainForm> form = OpenWindow();
        Action(*form, "MenuFileNew")->trigger();
        Connect(*form);
        form->MiddlePageControl()->setCurrentWidget(form->MiddlePageControl()->SearchTab());
        Find(*form);
        TakeIntoProject(*form, {kWorks, kLocked, kGone, kCutShort, kGuarded});
        taken = ProjectDeviceIds();
        // The barely heard relay is not heard any more.
        EXPECT_EQ(sim->SetSilent(kGone, true).rfind("ok", 0), 0u);

        ReadAll(*form);
        TTOLKElement* works = ProjectDevice(kWorks);
        TTOLKElement* locked = ProjectDevice(kLocked);
        TTOLKElement* gone = ProjectDevice(kGone);
        ASSERT_TRUE(works && locked && gone);
        ASSERT_TRUE(RunUntil(
            [&] {
                return MemoryDifferences(*sim, *works).empty() && locked->CMDIState == stCMDIDeviceLock &&
                       gone->CMDIState == stCMDILost;
            },
            60000))
            << "works: " << MemoryDifferences(*sim, *works).size() << " memories differ; locked "
            << locked->CMDIState << ", gone " << gone->CMDIState;
        EXPECT_EQ(locked->GetCMDIStateString(1), " Device is locked now");
        EXPECT_EQ(gone->GetCMDIStateString(1), " Not responding");
        // The device with a password the project does not know, and the one that cuts its answers
        // short: neither is taken as read.
        TTOLKElement* guarded = ProjectDevice(kGuarded);
        TTOLKElement* cutShort = ProjectDevice(kCutShort);
        ASSERT_TRUE(RunUntil([&] { return guarded->CMDIState == stCMDIBadPass; }, 30000)) << guarded->CMDIState;
        EXPECT_EQ(guarded->GetCMDIStateString(1), " Invalid password");
        ASSERT_TRUE(RunUntil([&] { return form->TolkKernel()->GetLastPrvek() == nullptr; }, 30000));
        for (int32_t m = 0; m < 10; ++m) {
            const TTOLKMem* mem = cutShort->GetMemP(m);
            const std::vector<uint8_t> held = sim->Memory(kCutShort, m);
            if (mem && !held.empty() && mem->State == 8) {
                TTOLKMem simulated = *mem;
                simulated.Mem = held;
                EXPECT_EQ(Kept(*mem), Kept(simulated)) << "memory " << m << " taken as read holds what the device holds";
            }
        }
        // The one that cuts its answers short ends as a failed session, not as read: the tree
        // marks it so, the info view names the memories not read and why, and read all ends with
        // a line that counts it with the others.
        EXPECT_EQ(cutShort->CMDIState, stCMDINotRead);
        EXPECT_EQ(cutShort->MemBase.ReadFault, kReadFaultShort);
        const std::string summary = "Read all: devices read 1, failed 4";
        ASSERT_TRUE(RunUntil([&] { return form->StatusPanels()->PanelText(3).toStdString() == summary; }, 60000))
            << form->StatusPanels()->PanelText(3).toStdString();
        const QString log = form->MiddlePageControl()->KomTab()->TextLog()->toPlainText();
        const std::string notRead = "Memory not read: basic settings, channel settings";
        EXPECT_TRUE(log.contains(QString::fromStdString(ElementIdText(kCutShort))) && log.contains(notRead.c_str()) &&
                    log.contains(QString::fromStdString(summary)))
            << log.toStdString();
        ASSERT_TRUE(RunUntil([&] { return cutShort->TreeCacheStateIndex == 6; })) << "the failure mark";
        form->MiddlePageControl()->setCurrentWidget(form->MiddlePageControl()->InfoTab());
        QAbstractItemModel* info = nullptr;
        QModelIndex row;
        ASSERT_TRUE(RunUntil([&] {
            info = form->LeftTreesPanel()->Tree("ProjectTreeView")->model();
            row = FindRow(*info, QString::fromStdString(cutShort->IDhexStr(15)));
            return row.isValid() && row.siblingAtColumn(6).data().toString().contains(notRead.c_str());
        })) << (row.isValid() ? row.siblingAtColumn(6).data().toString().toStdString() : "no row");
        EXPECT_TRUE(row.siblingAtColumn(6).data().toString().contains("(its answers came back short)"));
        SavePicture(*form, "read_all_faults_info.png");

        // Write all ends with its line too: only the working relay is written; the relay that cuts
        // its answers short is named with why, its memories still unread and none taken as written.
        answers.Expect("write all?", Press("Messages/WriteAllSure", QMessageBox::Yes));
        Action(*form, "pmnuWriteAll")->trigger();
        ASSERT_TRUE(answers.WaitAnswered());
        const std::string writeAll = "Write all: devices written 1, failed 4";
        ASSERT_TRUE(RunUntil([&] { return form->StatusPanels()->PanelText(3).toStdString() == writeAll; }, 60000))
            << form->StatusPanels()->PanelText(3).toStdString();
        const QString written = form->MiddlePageControl()->KomTab()->TextLog()->toPlainText();
        const QString afterWriteAll = written.mid(written.lastIndexOf(QString::fromStdString(summary)));
        EXPECT_TRUE(afterWriteAll.contains(QString::fromStdString(ElementIdText(kCutShort) + " ")) &&
                    afterWriteAll.contains(notRead.c_str()) && afterWriteAll.contains(writeAll.c_str()))
            << afterWriteAll.toStdString();
        EXPECT_EQ(cutShort->CMDIState, stCMDINotWritten) << "the memories it had read came back short when written";
        for (int32_t m = 0; m < 10; ++m) {
            const TTOLKMem* mem = cutShort->GetMemP(m);
            if (mem && mem->ReadFault != 0) {
                EXPECT_EQ(mem->State, 0) << "memory " << m << " is not taken as written";
            }
        }
        SavePicture(*form, "write_all_faults.png");

        // The locked device read alone ends with its own line. The devices that failed keep their
        // work for the next Connect; the session kernel leaves them be.
        ASSERT_TRUE(RunUntil(
            [&] {
                TTOLKKernel& session = *form->TolkKernel();
                if (session.GetLastPrvek()) return false;
                for (int32_t id : ProjectDeviceIds())
                    if (TTOLKElement* e = ProjectDevice(id);
                        e && (session.GetElementState(e, false) & 0x63) != 0 && e->CMDIState < stCMDILost)
                        return false;
                return true;
            },
            30000));
        form->MiddlePageControl()->setCurrentWidget(form->MiddlePageControl()->InfoTab());
        RightClickInProjectTree(*form, locked);
        ASSERT_EQ(form->Core()->PopupElement, locked);
        auto* menu = form->findChild<QMenu*>("TreePopupMenu");
        ASSERT_NE(menu, nullptr);
        QAction* readOne = menu->findChild<QAction*>("TreePopupReadAll");
        ASSERT_TRUE(readOne && readOne->isEnabled());
        readOne->trigger();
        menu->hide();
        const std::string lockedLine = "Read " + ElementIdText(kLocked) + " failed: Device is locked now";
        ASSERT_TRUE(RunUntil(
            [&] { return form->StatusPanels()->PanelText(3).toStdString().rfind(lockedLine, 0) == 0; }, 30000))
            << form->StatusPanels()->PanelText(3).toStdString();
        SavePicture(*form, "read_locked_device.png");
        EXPECT_EQ(answers.messages,
                  (std::vector<std::string>{LngText(nullptr, "Messages/ReadAllSure"),
                                            LngText(nullptr, "Messages/WriteAllSure")}))
            << "the faults show in the devices' states, not in message boxes";
        for (int32_t id : taken)
            for (int32_t m = 0; m < 10; ++m)
                if (const TTOLKMem* mem = ProjectDevice(id)->GetMemP(m)) readMemories[id][m] = Kept(*mem);

        SaveAs(*form, projectPath);
        form->close();
    }
    std::unique_ptr<TMainForm> again = OpenWindow();
    Action(*again, "MenuFileOpenRecentFile1")->trigger();
    ASSERT_TRUE(RunUntil([&] { return ProjectDeviceIds() == taken; }));
    for (const auto& [id, memories] : readMemories)
        for (const auto& [m, bytes] : memories)
            EXPECT_EQ(Kept(*ProjectDevice(id)->GetMemP(m)), bytes) << ElementIdText(id) << " memory " << m;
    EXPECT_EQ(ProjectDevice(kCutShort)->CMDIState, stCMDINotWritten) << "the project keeps what failed";
}

// Find pressed while the devices just taken are read would go unheard: it waits and says so on
// its progress bar, Stop drops it, and pressed again it searches as soon as the reads are done.
TEST_F(MainRoad, FindWaitsForTheDevicesBeingRead) {
    StartInstallation(SimInstallationsDir() + "/small_flat.txt", false);
    constexpr int32_t kLeftInTheSearch = 0x3A0001;
    std::unique_ptr<TMainForm> form = OpenWindow();
    ASSERT_NO_FATAL_FAILURE(NewProjectTaking(*form, {0x2F0012, 0x230005}));
    TSearchPanel& panel = *form->Trees()->SearchPanel();
    TDeviceTreeView* search = form->MiddlePageControl()->SearchTreeView();
    const QString leftText = QString::fromStdString(ElementIdText(kLeftInTheSearch));
    ASSERT_TRUE(RunUntil([&] { return panel.CleanButton()->isEnabled(); }));
    panel.CleanButton()->click();
    ASSERT_TRUE(RunUntil([&] { return !FindRow(*search->model(), leftText).isValid(); })) << "the search list emptied";

    ASSERT_TRUE(form->Core()->SessionWorkPending()) << "the devices taken are still being read";
    const TSearchParams& searching = form->Core()->SnifferKernel->SearchSetup;
    QTest::mouseClick(panel.FindButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.FindButton()->isVisible());
    EXPECT_TRUE(panel.Progress()->isVisible());
    EXPECT_EQ(panel.Progress()->format().toStdString(), LngText(nullptr, "SearchTab/FindWaits"));
    EXPECT_TRUE(panel.StopButton()->isVisible() && panel.StopButton()->isEnabled());
    EXPECT_EQ(searching.State, 0) << "nothing sent yet";
    SavePicture(*form, "find_waits_for_reads.png");
    QTest::mouseClick(panel.StopButton(), Qt::LeftButton);
    EXPECT_TRUE(panel.FindButton()->isVisible()) << "Stop drops the waiting Find";
    EXPECT_FALSE(panel.Progress()->isVisible());

    QTest::mouseClick(panel.FindButton(), Qt::LeftButton);
    bool readsDoneAtStart = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (searching.State == 0) return false;
            readsDoneAtStart = !form->Core()->SessionWorkPending();
            return true;
        },
        90000))
        << "the search starts once the reads are done";
    EXPECT_TRUE(readsDoneAtStart);
    EXPECT_EQ(panel.Progress()->format().toStdString(), "%p%") << "the bar shows the search again";
    ASSERT_TRUE(RunUntil([&] { return panel.FindButton()->isVisible(); }, kSearchBudgetMs)) << "the search ends";
    EXPECT_TRUE(RunUntil([&] { return FindRow(*search->model(), leftText).isValid(); }))
        << "the search was heard: the device left out is found again";
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

// The transceiver goes away while Read all runs: one message says so and how many devices are
// left, the status bar keeps it, and the toolbar offers Connect again; once it is back, Connect
// reads the devices left (the session the loss cut included) and ends with a line.
TEST_F(MainRoad, ATransceiverLostDuringReadAllIsSaidOnceAndConnectGoesOn) {
    const std::string file = SimInstallationsDir() + "/small_flat.txt";
    StartInstallation(file, false);
    const std::set<int32_t> direct = {0x2F0012, 0x230005, 0x3A0001};
    std::unique_ptr<TMainForm> form = OpenWindow();
    ASSERT_NO_FATAL_FAILURE(NewProjectTaking(*form, direct));
    ASSERT_TRUE(SessionIdle(*form, 60000)) << "the devices taken are read first";

    ReadAll(*form);
    ASSERT_TRUE(RunUntil([&] { return form->TolkKernel()->GetLastPrvek() != nullptr; }, 10000)) << "read all runs";
    int lossMessages = 0;
    answers.Expect("connection lost", [&](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box) return false;
        ++lossMessages;
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    sim.reset();
    // The interface's port is held while it is away, so that no program beside takes it before
    // it comes back there.
    const RefusingLoopbackPort away(port);
    ASSERT_TRUE(away.Valid());
    ASSERT_TRUE(answers.WaitAnswered(30000)) << "the loss is said";
    const std::string said = answers.messages.back();
    EXPECT_NE(said.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << said;
    EXPECT_NE(said.find("Read all"), std::string::npos) << said;
    // A second box for the same loss would come within the driver's reopen tries.
    RunUntil([] { return false; }, 4000);
    EXPECT_EQ(lossMessages, 1);
    EXPECT_FALSE(form->Core()->RFInterfaceReady);
    // The run ends with the loss: the session under way was cut, not failed. How many were read
    // before depends on the moment; each device counts once, the others as left.
    QString log;
    EXPECT_TRUE(RunUntil(
        [&] {
            log = form->MiddlePageControl()->KomTab()->TextLog()->toPlainText();
            return log.contains("Read all stopped: devices read 0, failed 0, left 3") ||
                   log.contains("Read all stopped: devices read 1, failed 0, left 2") ||
                   log.contains("Read all stopped: devices read 2, failed 0, left 1");
        },
        30000))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Not responding")) << log.toStdString();
    EXPECT_EQ(form->StatusPanels()->PanelText(3).toStdString(), said) << "the status bar keeps the loss";
    ASSERT_TRUE(RunUntil([&] { return Action(*form, "ToolConnect")->isEnabled(); }));

    // The interface is back and Connect is pressed: the devices left are read by themselves, the
    // work counted on the status bar as it goes and ended with its line.
    StartInstallation(file, false, port);
    Action(*form, "ToolConnect")->trigger();
    ASSERT_TRUE(RunUntil([&] { return form->Core()->RFInterfaceReady; }, 10000)) << "connected again";
    QString line;
    ASSERT_TRUE(RunUntil(
        [&] {
            line = form->StatusPanels()->PanelText(3);
            return line.startsWith("Work resumed after Connect: devices done ");
        },
        60000))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith("failed 0")) << line.toStdString();
    EXPECT_TRUE(SessionIdle(*form, 5000)) << "nothing left unread";
    SavePicture(*form, "resumed_after_connect.png");

    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

// The window's close box while Read all runs: the box first says that Read all stops and how
// many devices it leaves unread. Cancel keeps the window and Read all going; OK, then No to the
// save question, closes the window without saving, Read all ended with it.
TEST_F(MainRoad, ClosingDuringReadAllSaysWhatStopsAndCancelKeepsItGoing) {
    StartInstallation(SimInstallationsDir() + "/small_flat.txt", false);
    const std::set<int32_t> direct = {0x2F0012, 0x230005, 0x3A0001};
    std::unique_ptr<TMainForm> form = OpenWindow();
    ASSERT_NO_FATAL_FAILURE(NewProjectTaking(*form, direct));
    ASSERT_TRUE(SessionIdle(*form, 60000)) << "the devices taken are read first";
    TTOLKKernel& session = *form->TolkKernel();
    const std::string head = LngText(nullptr, "Messages/CloseStopsWork");
    const auto closeQuestion = [&](QMessageBox::StandardButton button) {
        return [&, button](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            if (!box || !box->text().startsWith(QString::fromStdString(head.substr(0, head.find("%l"))))) return false;
            box->button(button)->click();
            return true;
        };
    };

    ReadAll(*form);
    ASSERT_TRUE(RunUntil([&] { return session.GetLastPrvek() != nullptr; }, 10000)) << "read all runs";
    answers.Expect("close stops read all: Cancel", closeQuestion(QMessageBox::Cancel));
    form->close();
    ASSERT_TRUE(answers.WaitAnswered());
    const std::string asked = answers.messages.back();
    EXPECT_NE(asked.find(" of 3 devices not read yet"), std::string::npos) << asked;
    EXPECT_NE(asked.find("Read all: "), std::string::npos) << asked;
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Core()->ReadAllRun.Running());
    EXPECT_TRUE(RunUntil([&] { return session.GetLastPrvek() != nullptr; }, 10000)) << "read all goes on";

    answers.Expect("close stops read all: OK", closeQuestion(QMessageBox::Ok));
    answers.Expect("save the changes: No", Press("Messages/SaveChanges", QMessageBox::No));
    form->close();
    ASSERT_TRUE(answers.WaitAnswered());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Core()->ReadAllRun.Running());
    EXPECT_EQ(session.GetLastPrvek(), nullptr);
    EXPECT_FALSE(TTOLKProjectFile::GetMainProject()->iSaved) << "closed without saving";
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

// The road's last step: a push button taken in by listening while it is pressed in learning
// mode, linked on the links page to the first output of a relay as ON/OFF, the change written;
// pressed in the installation the relay's output goes on, and a read all (as a user's refresh)
// shows it on in the program; pressed again it goes off. Each wait is for a state to come,
// never for a time to pass.
TEST_F(MainRoad, APushButtonLinkedToARelaySwitchesItAndTheProgramReadsItBack) {
    constexpr int32_t kButton = 0x400001, kRelay = 0x2F0012;
    constexpr uint8_t kTopLeftPress = 0x18;
    Ctx().SetSensPanelPort(std::make_unique<QtSensPanelPort>());
    RegisterRelaySensForm(Ctx().settingsDialogs);
    StartInstallation(SimInstallationsDir() + "/small_flat.txt", false);
    std::unique_ptr<TMainForm> form = OpenWindow();
    ASSERT_NO_FATAL_FAILURE(NewProjectTaking(*form, {kRelay}));
    ASSERT_TRUE(SessionIdle(*form, 60000)) << "the relay taken is read first";

    TSearchPanel& panel = *form->Trees()->SearchPanel();
    TRF868SnifferKernel& listening = *form->Core()->SnifferKernel;
    panel.ListenButton()->click();
    ASSERT_TRUE(RunUntil([&] { return listening.SearchListenMode; }));
    EXPECT_EQ(sim->Press(kButton, kTopLeftPress, true).rfind("ok", 0), 0u);
    // A transmitter taken in asks where it is placed; the place is left for later.
    answers.Expect("placement", [](QWidget& w) {
        if (std::string(w.metaObject()->className()) != "TPlaceSetupForm") return false;
        QTest::keyClick(&w, Qt::Key_Escape);
        return true;
    });
    TakeIntoProject(*form, {kButton});
    ASSERT_TRUE(answers.WaitAnswered());
    panel.ListenButton()->click();
    ASSERT_TRUE(RunUntil([&] { return !listening.SearchListenMode; }));

    TTOLKElement* relay = ProjectDevice(kRelay);
    TTOLKElement* button = ProjectDevice(kButton);
    ASSERT_TRUE(relay && button);
    TMainWindowCore& core = *form->Core();
    form->MiddlePageControl()->setCurrentWidget(form->MiddlePageControl()->VazbyTab());
    ASSERT_TRUE(RunUntil([&] { return core.ViewMode == 2; }));
    core.RefreshTrees();
    TTreeNode* in = NodeOf(*core.ActiveLeftTree(), button->ObjectOfIndex(0));
    ASSERT_NE(in, nullptr) << "the button's channel is in the inputs tree";
    core.ActiveLeftTree()->Select(in);
    core.TreeChangeProcess(&core.LeftTreeSetup, true);
    TTreeNode* out = NodeOf(*core.ActiveRightTree(), relay->ObjectOfIndex(0));
    ASSERT_NE(out, nullptr) << "the relay's first output is in the outputs tree";
    core.ActiveRightTree()->Select(out);
    core.TreeChangeProcess(&core.RightTreeSetup, true);
    QApplication::processEvents();

    // Dropped on the empty links grid, the button makes a new link; in its editor the user
    // ticks the top left button in the button's panel, chooses ON/OFF on the first output and
    // presses OK (or Cancel, should OK stay disabled).
    answers.Expect("relay link editor", [](QWidget& w) {
        auto* editor = qobject_cast<TRelaySensForm*>(&w);
        if (!editor) return false;
        const QString topLeft = QString::fromStdString(LngText(nullptr, "Base/Sens/BS/TopLeft"));
        for (QCheckBox* box : editor->findChildren<QCheckBox*>())
            if (box->isVisible() && box->text() == topLeft && !box->isChecked()) box->click();
        editor->ActionItems[0]->click();
        if (!editor->CurReleBox[0]->isChecked()) editor->CurReleBox[0]->click();
        (editor->OKButton->isEnabled() ? editor->OKButton : editor->CancelButton)->click();
        return true;
    });
    auto* view = form->findChild<TLinksView*>("VazbyView");
    auto* grid = form->findChild<QTableWidget*>("VazbyGrid");
    auto* inputs = form->findChild<TDeviceTreeView*>("LeftTreeView");
    ASSERT_TRUE(view && grid && inputs);
    const QPoint below(grid->viewport()->width() / 2, grid->viewport()->height() - 5);
    ASSERT_TRUE(view->DragDrop(*grid, inputs, below, false, true));
    ASSERT_TRUE(answers.WaitAnswered()) << "the relay's link editor opens";
    TTOLKTxRec* link = relay->FirstTxRec();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetID(), button->ObjectOfIndex(0)->ID);
    ASSERT_EQ(link->GetFnc(), 0x20) << "the editor wrote ON/OFF";
    EXPECT_EQ(link->Data()[4] & 0x0F, 0x08) << "on the top left button";

    Action(*form, "ToolWrite")->trigger();
    ASSERT_TRUE(RunUntil([&] {
        const std::vector<uint8_t> held = sim->Memory(kRelay, 7);
        return held.size() >= 16 && std::equal(held.begin(), held.begin() + 16, link->Data());
    }, 60000)) << "the link is written into the relay";
    ASSERT_TRUE(SessionIdle(*form, 60000));

    // Pressed, the relay's output goes on; the program sees it on its next read.
    TTOLKObject& output = *relay->ObjectOfIndex(0);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "first press" : "second press");
        EXPECT_EQ(sim->Press(kButton, kTopLeftPress).rfind("ok", 0), 0u);
        const std::string shown = std::string("  channel 1: ") + (on ? "ON" : "OFF");
        ASSERT_TRUE(RunUntil([&] {
            const std::vector<std::string> state = sim->State(kRelay);
            return state.size() > 1 && state[1] == shown;
        })) << "the installation's relay follows the link";
        ReadAll(*form);
        ASSERT_TRUE(RunUntil([&] { return output.MemStateState == kObjStateRead && ObjectIsOn(output) == on; }, 60000))
            << "the program reads the output " << (on ? "on" : "off");
        ASSERT_TRUE(SessionIdle(*form, 60000));
    }
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
