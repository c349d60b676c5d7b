#pragma once
#include <string>

struct TAppSetup;

// The service box of the application setup dialog: the service password unlocks the service
// page, and keywords typed into the same box switch hidden developer, beta and test functions
// on or off in the dialog's working copy.

// The dialog's working state that an entry changes: its settings copy and its two service
// check boxes (firmware view, debug mode), which the dialog reads back on OK.
struct TServiceBoxTarget {
    TAppSetup& setup;
    bool& fwViewBox;
    bool& dbgModeBox;
};

// What the dialog shows or does besides the working copy.
struct TServiceBoxOutcome {
    enum class Notice { None, DevelopmentFunctions, AppPaths, LanguageTests, NotAccepted };
    Notice notice = Notice::None;
    // The Kalderuno partner mode is to be switched on.
    bool kalderunoMode = false;
};

// The box accepts only the service password, compared exactly (the box upper-cases letters).
bool IsServicePassword(const std::string& entry);
// Applies what the box gave: accepted (closed with OK on the password), or the entry typed
// before Cancel or a refused OK (empty when cancelled).
TServiceBoxOutcome ApplyServiceEntry(TServiceBoxTarget target, bool accepted, const std::string& entry);

// The texts of the notices, each line after a carriage return.
std::string DevelopmentFunctionsText();
std::string AppPathsText();
std::string LanguageTestsText();
// The entry was neither the password nor a keyword: everything went off.
std::string NotAcceptedText();
