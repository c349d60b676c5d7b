// The main window's device password flows over a dialog that answers as the test says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/app_mode_flags.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/radio_security.h"
#include "core/radio/com_drv_thread.h"
#include "core/workspace/main_window_core.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Has the shape the flow takes for a master key: 32 hex digits, a dash and 12 more hex digits. The
// master key test drops the first digit and expects the rest to pass as an ordinary password.
constexpr const char* kMasterKey = "0123456789ABCDEF0123456789abcdef-0123456789AB";

// The stored form scrambles differently each time: a stored text is compared by its bytes.
testing::AssertionResult StoredFormOf(const std::string& stored, const std::string& typed) {
    // Both arrays start zeroed, so a byte the conversion leaves untouched cannot make two equal
    // passwords differ.
    TPassBytes storedBytes{}, typedBytes{};
    PassTextToBytes(stored, storedBytes);
    PassTextToBytes(typed, typedBytes);
    // The bytes alone are not enough: a password kept as plain text would give the same bytes, so
    // the form is checked as well.
    if (PassTextForm(stored) == 1 && storedBytes == typedBytes) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << stored << "\" is not the stored form of \"" << typed << "\"";
}

// Records how the dialog was opened and answers with a result and a typed text.
class FakePassSetup final : public IPassSetupPort {
public:
    struct Shown {
        std::string caption;
        std::string entry;
        int mode = 0;
    };
    int ShowPassSetupForm(const std::string& caption, std::string& entry, int mode) override {
        // `entry` carries the mask in and the typed text out, so it is recorded before the next
        // line overwrites it.
        shown.push_back({caption, entry, mode});
        // Any result but mrOk hands back an empty text. A flow that ignored the result would then
        // remove the password, which the cancelled cases would notice.
        entry = result == mrOk ? typed : std::string();
        return result;
    }
    std::vector<Shown> shown;
    int result = mrOk;
    std::string typed;
};

// A device's session state before the flow, and after it.
struct StateCase {
    const char* what;
    TCMDIState state;
    // Passed on to ElementPasswordEdit. When entering a password it resets a refused login; when
    // changing one it resets a lost or locked session too.
    bool clearBadPass;
    TCMDIState after;
};

// Each test gets a fresh core with one device in the main project and a dialog it can script.
// Members are destroyed in reverse order, so the core goes before the shell it was built with and
// before the temporary folder.
class ElementPasswordEditTest : public testing::Test {
protected:
    void SetUp() override {
        // Captions and the master key question are compared word for word in English, so the
        // language must be loaded before any flow runs.
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().settingsFileName = tmp / "VORNA.ini";
        TTOLKInitElement::FillInitElements();
        core = std::make_unique<TMainWindowCore>(
            shell, std::make_unique<TRF868ComDrvThread>(TRF868ComDrvThread::Start::Manual));
        auto port = std::make_unique<FakePassSetup>();
        // The core takes ownership of the dialog on the next line; this plain pointer stays usable
        // as long as the core keeps that port.
        dialog = port.get();
        core->SetPassSetupPort(std::move(port));
        device = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0010, 1);
        ASSERT_NE(device, nullptr);
        device->Heslo = PassTextConvert("old", 1);
    }
    // Runs the flow with the user typing `typed` and pressing OK.
    bool Enter(const std::string& typed, bool setMode = true, bool clearBadPass = true) {
        // The result is not touched here: `dialog->result` keeps its last value, so a test that
        // cancelled must set mrOk again before it expects a password to be taken.
        dialog->typed = typed;
        return core->ElementPasswordEdit(device, setMode, clearBadPass);
    }
    // Returns the port's own list by reference, so that a test can clear it between cases.
    std::vector<MessageRequest>& Asked() { return TestCtx().messages->shown; }

    TempFolder tmp;
    IMainWindowShell shell;
    std::unique_ptr<TMainWindowCore> core;
    FakePassSetup* dialog = nullptr;
    TTOLKElement* device = nullptr;
};

TEST_F(ElementPasswordEditTest, DialogShowsTheDeviceAndAMaskOfTheStoredPassword) {
    const std::string stored = device->Heslo;
    // The three letters of "old" take 18 characters in stored form. The mask below has that
    // length, so it follows the stored text and does not show how long the password is.
    ASSERT_EQ(stored.size(), 18u);
    EXPECT_FALSE(core->ElementPasswordEdit(nullptr, true, true));
    EXPECT_TRUE(dialog->shown.empty()) << "nothing is asked without a device";

    dialog->result = mrCancel;
    EXPECT_FALSE(Enter("new"));
    dialog->result = mrOk;
    EXPECT_TRUE(Enter("new", false));
    ASSERT_EQ(dialog->shown.size(), 2u);
    // The caption names the device by type and ID; a device without a name of its own shows
    // no " > " for it.
    const std::string type = device->Nazev(63, false, false, false);
    ASSERT_EQ(device->Nazev(-1, false, false, false), "");
    EXPECT_EQ(dialog->shown[0].caption, "Device password - " + type + " (ID:BC0010)");
    EXPECT_EQ(dialog->shown[1].caption, "New device password - " + type + " (ID:BC0010)");
    // The dialog mode follows setMode: 64 when a known password is entered, 128 when a new one is
    // chosen.
    EXPECT_EQ(dialog->shown[0].mode, 64);
    EXPECT_EQ(dialog->shown[1].mode, 128);
    EXPECT_EQ(dialog->shown[0].entry, std::string(18, '*'));

    // A device without a password shows an empty mask, and any entry is taken.
    TTOLKElement* bare = project_builder::AddDevice(*TTOLKProjectFile::GetMainProject(), 0xBC0011, 2);
    dialog->typed = "x";
    EXPECT_TRUE(core->ElementPasswordEdit(bare, true, true));
    EXPECT_EQ(dialog->shown.back().entry, "");
    EXPECT_TRUE(StoredFormOf(bare->Heslo, "x"));
}

TEST_F(ElementPasswordEditTest, NothingChangesWhenCancelledOrLeftAsItWas) {
    const std::string stored = device->Heslo;
    struct Case {
        const char* what;
        int result;
        std::string typed;
        bool setMode;
    };
    // Typing the 18 stars back means the mask was left alone, and typing the stored text itself
    // changes nothing either. The framed text has 3 + 62 + 1 = 66 characters, one more than the
    // longest framed text the other tests see stored.
    const Case cases[] = {
        {"cancelled", mrCancel, "new", true},
        {"cancelled change", mrCancel, "new", false},
        {"mask left unchanged", mrOk, std::string(18, '*'), true},
        {"mask left unchanged, change", mrOk, std::string(18, '*'), false},
        {"the stored text typed", mrOk, stored, true},
        {"the stored text as new", mrOk, stored, false},
        {"too long for the project", mrOk, "|9|" + std::string(62, 'a') + "|", true},
        {"too long as new", mrOk, "|9|" + std::string(62, 'a') + "|", false},
    };
    for (const Case& c : cases) {
        // Starting from a refused login matters: an accepted entry would move it to stCMDIOff, so
        // a state that stays shows that the flow stopped early.
        device->CMDIState = stCMDIBadPass;
        device->ZmenaZobrazeni = false;
        dialog->result = c.result;
        EXPECT_FALSE(Enter(c.typed, c.setMode)) << c.what;
        // An exact comparison, not StoredFormOf: scrambling the same password anew would give
        // another text and count as a change.
        EXPECT_EQ(device->Heslo, stored) << c.what;
        EXPECT_EQ(device->HesloNew, "") << c.what;
        EXPECT_FALSE(device->HesloRqSet) << c.what;
        EXPECT_FALSE(device->ZmenaZobrazeni) << c.what;
        EXPECT_EQ(device->CMDIState, stCMDIBadPass) << c.what;
    }
    // A text that is too long is refused without a message as well.
    EXPECT_TRUE(Asked().empty());
}

TEST_F(ElementPasswordEditTest, EnteredPasswordIsStoredAndARefusedLoginTriedAgain) {
    // Entering a password resets a session that was refused, and just when clearBadPass is set; a
    // lost or connected one keeps its state although the password is stored.
    const StateCase cases[] = {
        {"refused, transceiver open", stCMDIBadPass, true, stCMDIOff},
        {"refused, transceiver closed", stCMDIBadPass, false, stCMDIBadPass},
        {"lost is no refusal", stCMDILost, true, stCMDILost},
        {"connected", stCMDIConnect, true, stCMDIConnect},
    };
    for (const StateCase& c : cases) {
        // Undoes the "1234" of the previous case, so that the check below can pass by this case's
        // own entry alone.
        device->Heslo = PassTextConvert("old", 1);
        device->CMDIState = c.state;
        device->ZmenaZobrazeni = false;
        EXPECT_TRUE(Enter("1234", true, c.clearBadPass)) << c.what;
        EXPECT_TRUE(StoredFormOf(device->Heslo, "1234")) << c.what;
        EXPECT_TRUE(device->ZmenaZobrazeni) << c.what;
        EXPECT_EQ(device->CMDIState, c.after) << c.what;
        EXPECT_FALSE(device->HesloRqSet) << c.what << ": entering asks the device for nothing";
    }
    // A framed text is stored as typed; an empty entry removes the password.
    const std::string framed = "|9|" + std::string(61, 'b') + "|";
    // 3 + 61 + 1 = 65 characters still fit. The text is already framed, so it is kept letter for
    // letter and compared as such.
    EXPECT_TRUE(Enter(framed));
    EXPECT_EQ(device->Heslo, framed);
    EXPECT_TRUE(Enter(""));
    EXPECT_EQ(device->Heslo, "");
}

TEST_F(ElementPasswordEditTest, NewPasswordGoesToTheSessionKernelAndAnyFailureIsCleared) {
    // Unlike entering, changing the password also resets lost and locked sessions. The last case
    // shows that clearBadPass still decides: without it the lost state stays.
    const StateCase cases[] = {
        {"refused", stCMDIBadPass, true, stCMDIOff},
        {"lost", stCMDILost, true, stCMDIOff},
        {"locked", stCMDIDeviceLock, true, stCMDIOff},
        {"connected stays", stCMDIConnect, true, stCMDIConnect},
        {"without clearing", stCMDILost, false, stCMDILost},
    };
    for (const StateCase& c : cases) {
        const std::string old = PassTextConvert("old", 1);
        device->Heslo = old;
        device->HesloRqSet = false;
        device->CMDIState = c.state;
        device->ZmenaZobrazeni = false;
        EXPECT_TRUE(Enter("brand new", false, c.clearBadPass)) << c.what;
        // The current password must survive the request: the new one waits in HesloNew, and
        // HesloRqSet marks that it is to be set in the device.
        EXPECT_EQ(device->Heslo, old) << c.what;
        EXPECT_TRUE(StoredFormOf(device->HesloNew, "brand new")) << c.what;
        EXPECT_TRUE(device->HesloRqSet) << c.what;
        EXPECT_TRUE(device->ZmenaZobrazeni) << c.what;
        EXPECT_EQ(device->CMDIState, c.after) << c.what;
    }
}

TEST_F(ElementPasswordEditTest, MasterKeyIsOfferedOnlyWithBetaOrDebugFunctions) {
    // Taken before the first entry replaces the password; each case below starts from it again.
    const std::string stored = device->Heslo;
    // Without either it is an ordinary password.
    EXPECT_TRUE(Enter(kMasterKey));
    EXPECT_TRUE(StoredFormOf(device->Heslo, kMasterKey));
    EXPECT_EQ(device->MasterKey, "");
    EXPECT_TRUE(Asked().empty());

    struct Case {
        const char* what;
        bool beta;
        uint32_t debug;
        int answer;
        // Whether the key ends up in MasterKey, which is also what the flow returns.
        bool stored;
    };
    const Case cases[] = {
        {"beta, declined", true, 0, mrNo, false},
        {"beta, accepted", true, 0, mrYes, true},
        {"debug, accepted", false, 1, mrYes, true},
    };
    for (const Case& c : cases) {
        device->Heslo = stored;
        device->MasterKey.clear();
        device->CMDIState = stCMDIBadPass;
        device->ZmenaZobrazeni = false;
        Asked().clear();
        Ctx().appModeFlags.BetaFcn = c.beta;
        Ctx().appModeFlags.DbgFcnEn = c.debug;
        // The answer has to be in place before Enter, because the question is asked and answered
        // inside that call.
        TestCtx().messages->answers = {c.answer};
        // Declining returns false and stores nothing: the key text does not fall back to being an
        // ordinary password.
        EXPECT_EQ(Enter(kMasterKey), c.stored) << c.what;
        ASSERT_EQ(Asked().size(), 1u) << c.what;
        EXPECT_EQ(Asked()[0].text,
                  " The application will attempt to log in to the device BC0010 using a temporary special password. "
                  "If successful, set a new device password or cancel it. Start this feature?");
        EXPECT_EQ(Asked()[0].caption,
                  " MK special function at " + device->Nazev(63, false, false, false) + " (ID: BC0010)");
        EXPECT_EQ(device->Heslo, stored) << c.what << ": the password stays";
        EXPECT_EQ(device->MasterKey, c.stored ? kMasterKey : "") << c.what;
        EXPECT_EQ(device->ZmenaZobrazeni, c.stored) << c.what;
        // An accepted key puts the refused session back to stCMDIOff so that the login can be
        // tried with it.
        EXPECT_EQ(device->CMDIState, c.stored ? stCMDIOff : stCMDIBadPass) << c.what;
    }
    // Not a master key text: no question.
    Asked().clear();
    // The last case left the debug functions on, so the missing question is due to the text alone,
    // now 44 characters long.
    EXPECT_TRUE(Enter(std::string(kMasterKey).substr(1)));
    EXPECT_TRUE(Asked().empty());
}

// Whatever the user types is either stored and read back whole by the project file, or refused.
TEST_F(ElementPasswordEditTest, TypedPasswordsRoundTripThroughTheProjectFile) {
    // The samples mix multi-byte letters, a 300-letter text and framed texts around the limit. The
    // sixth takes 3 + 2 + 58 + 4 + 1 = 68 bytes for 64 characters, so counting bytes and counting
    // characters give different lengths.
    const std::string typed[] = {
        "heslo",
        "\xC5\x99\xC3\xAD\xC5\xA1\xC5\xA5 \xC4\x8D\xC5\xAF\xC5\x88",
        "key\xF0\x9F\x94\x91!",
        std::string(300, 'p'),
        "|9|" + std::string(61, 'c') + "|",
        "|9|\xC4\x8D" + std::string(58, 'c') + "\xF0\x9F\x94\x91|",
        "|9|" + std::string(62, 'c') + "|",
        "|1|abc|",
    };
    TTOLKProjectFile& project = *TTOLKProjectFile::GetMainProject();
    const std::string old = device->Heslo;
    for (const std::string& text : typed) {
        for (const bool setMode : {true, false}) {
            // Both fields are reset for each round, so a refused entry can be told by the old
            // password, or by an empty HesloNew.
            device->Heslo = old;
            device->HesloNew.clear();
            const bool stored = Enter(text, setMode);
            const std::string kept = setMode ? device->Heslo : device->HesloNew;
            if (!stored) {
                EXPECT_EQ(kept, setMode ? old : "") << text;
                continue;
            }
            ASSERT_EQ(project.SaveToFile(tmp / "p.z9c"), 0);
            // A project of its own, so that the values compared come from the file and not from
            // the device in memory.
            TTOLKProjectFile loaded;
            ASSERT_EQ(loaded.LoadFromFile(tmp / "p.z9c"), kPFLoadOk);
            const TTOLKElement* back = loaded.Elements->SearchElementID(0xBC0010, 15, false);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(setMode ? back->Heslo : back->HesloNew, kept) << text;
            // In change mode this checks the other half: the current password is saved unchanged
            // next to the new one.
            EXPECT_EQ(back->Heslo, device->Heslo) << text;
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
