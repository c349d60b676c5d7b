/*
 * Maps the stored internet-access word to a number and back, and applies it when a link is opened.
 * The word is compared exactly, and any text other than "NO" or "YES" counts as asking, both in
 * the mapping and in the opening of a link.
 */
#include "core/app/internet_access.h"

#include "core/app/app_setup.h"
#include "core/model/language.h"
#include "core/model/program_context.h"

int AccessToInternetMode(const TAppSetup& setup) {
    if (setup.AccessToInternet == "NO") return 0;
    if (setup.AccessToInternet == "YES") return 2;
    return 1;
}

void SetAccessToInternetMode(TAppSetup& setup, int mode) {
    setup.AccessToInternet = mode == 0 ? "NO" : mode == 2 ? "YES" : "ASK";
}

int OpenUrlGuarded(const TAppSetup& setup, const std::string& url) {
    if (url.empty()) return -1;
    IAppShellPort& shell = AppSetupObject().ShellPort();
    // Mail links go to the shell whatever the setting says, even with "NO".
    if (!url.starts_with("mailto:")) {
        const std::string title = LngText(nullptr, "Messages/AcessToInternetTitle");
        if (setup.AccessToInternet == "NO") {
            shell.FlashMainWindow();
            Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
                LngGetTextRepl(nullptr, "Messages/AcessToInternetDenied", "%u", url), title, MB_OK | MB_ICONWARNING));
            return 0;
        }
        if (setup.AccessToInternet != "YES") {
            shell.FlashMainWindow();
            const int answer = Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
                LngGetTextRepl(nullptr, "Messages/AcessToInternetText", "%u", url), title, MB_YESNO | MB_ICONQUESTION));
            // Any answer other than mrYes counts as declining, so the link stays unopened.
            if (answer != mrYes) return 0;
        }
    }
    shell.OpenUrl(url);
    return 1;
}
