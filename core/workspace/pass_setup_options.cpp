/*
 * Works out what a password dialog shows and whether its entry may be accepted. ResolvePassSetup
 * turns the request into fields and a prompt, and PassSetupOkVerdict judges the typed texts by the
 * options it is handed.
 */
#include "core/workspace/pass_setup_options.h"

#include "core/model/language.h"
#include "core/model/radio_security.h"
#include "core/model/xml_helpers.h"

namespace {

// The stored form of a device password entered by the user.
constexpr int kStoredPassForm = 1;

}  // namespace

TPassSetupView ResolvePassSetup(TPassOptions given, const std::string& prompt) {
    TPassSetupView view{given, prompt};
    // The first match wins and its set replaces the given options whole; with no match they pass
    // through unchanged.
    if (given.Has(poDeviceSetPassword)) {
        view.options = {poCurrentPass};
        if (prompt.empty()) view.prompt = LngText(nullptr, "PopupMenu/PassSetQuery");
    } else if (given.Has(poDeviceChangePassword)) {
        view.options = {poNewPass, poRepeatNewPass, poLabels};
        if (prompt.empty()) view.prompt = LngText(nullptr, "PopupMenu/PassChangeQuery");
    } else if (given.Has(poDefault)) {
        // Here the labels go only with an empty prompt.
        view.options = prompt.empty() ? TPassOptions{poNewPass, poLabels} : TPassOptions{poNewPass};
    }
    return view;
}

bool PassSetupResultIsNew(TPassOptions options) { return options.Has(poNewPass); }

std::string StoredPassText(std::string_view entry) { return PassTextConvert(entry, kStoredPassForm); }

// The fit is tested on the converted text, not on what was typed.
bool PassEntryStorable(std::string_view entry) { return ScramblePassTextFits(StoredPassText(entry)); }

TPassSetupVerdict PassSetupOkVerdict(TPassOptions options, const TPassSetupTexts& texts) {
    if (options.Has(poCurrentCheck) && texts.current != texts.oldPass) return TPassSetupVerdict::CurrentMismatch;
    if (options.Has(poRepeatNewPass) && texts.newPass != texts.repeat) return TPassSetupVerdict::RepeatMismatch;
    // Mismatches are reported before size, and only the entry that becomes the result is measured.
    if (PassSetupResultIsNew(options)) {
        if (!PassEntryStorable(texts.newPass)) return TPassSetupVerdict::NewTooLong;
    } else if (!PassEntryStorable(texts.current)) {
        return TPassSetupVerdict::CurrentTooLong;
    }
    return TPassSetupVerdict::Accept;
}
