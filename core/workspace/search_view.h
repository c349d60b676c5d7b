#pragma once
#include <cstdint>
#include <functional>
#include <string>

class TMainWindowCore;
class TTOLKElement;
class TEIOClass;
struct TRouteQuery;

// What the search view's controls show, as its refresh step leaves them.
struct TSearchViewControls {
    std::string RouteEditText;
    std::string RouteBtnCaption = "+";
    bool RouteBtnEnabled = false;
    bool AddBtnEnabled = false;
    bool FindVisible = true;
    bool FindEnabled = false;
    bool ProgressVisible = false;
    int32_t Progress = 0;
    // What the progress bar says in place of its percentage; empty: the percentage.
    std::string ProgressText;
    bool StopVisible = false;
    bool StopEnabled = false;
    bool CleanEnabled = false;
    // The heading and count of the devices the search tree lists, none of them in the project
    // yet ("New devices: 0"), as Find's closing line counts them.
    std::string FoundText;
    bool AddIDVisible = false;
    bool ListenAllVisible = false;
    std::string ListenCaption;
    bool ListenEnabled = false;
    bool ListenAllEnabled = false;
    // Set while the identification window listens: the check box shows the message layer's choice.
    bool ListenAllFromKernel = false;
    bool ListenAllChecked = false;
};

// The search and listening view: starts and stops device searches of the message layer, its
// listening mode, the route the search goes through, typed IDs, and taking found devices into
// the project. The window shows `Controls` after each refresh step.
class TSearchView {
public:
    explicit TSearchView(TMainWindowCore& core);

    // The refresh step while the view is shown; `accepted`: the transceiver is open and compatible.
    void Refresh(bool accepted);
    const TSearchViewControls& Controls() const { return controls_; }

    // Find: mode 1 with its default mask, bits and rounds, through the search route. While the
    // session kernel reads or writes devices the search would go unheard: Find then waits,
    // says so, and starts when the work is done.
    void SearchFindStart();
    bool FindWaiting() const { return findWaiting_; }
    // The refresh step whichever view is shown: a waiting Find starts once the session kernel
    // is done; with the transceiver gone it is dropped.
    void FindWaitStep(bool accepted);
    // Stop: a waiting Find is dropped; a running search ends after the round under way.
    void SearchStopButtonClick();
    // Listen: on with listen-all as the check box says (when it is shown), or both off.
    void SearchListenButtonClick(bool listenAllChecked, bool listenAllVisible);
    // The grouping buttons: device group (DG) or family (FC) toggled; the tree is rebuilt.
    void SearchTreeToolGroupClick(bool deviceGroupButton);
    bool GroupedByDeviceGroup() const;
    bool GroupedByFamily() const;
    // Takes the search tree's selected device into the project, as a drop on the project tree.
    void SearchTreeToolAddBtnClick();
    // The typed ID (the input box's answer); true when it was entered into the search lists.
    bool SearchAddID(const std::string& text);
    // The route query: its starting text and its answer (an ID after ":" is searched at once).
    std::string RouteQueryText() const;
    void SearchRouteQueryAnswer(const std::string& text);
    void SearchRouteQueryAnswer(const TRouteQuery& query);
    // A tree node's data dropped on the route edit; Shift appends the device after the
    // repeaters. False (nothing changed) for anything but a device or object, or outside the view.
    bool SearchRouteDrop(TEIOClass* data, bool shift, bool drop);
    // Drops every device of the search lists from the project's list.
    void SearchCleanButtonClick();
    // A mouse button let go over the search tree: the left one selects the node there, and
    // the developer line's label, when shown, tells the node's data.
    void SearchTreeViewMouseUp(bool leftButton, int32_t X, int32_t Y);

    // Whether the identification window listens (its listen mode wins); none by default.
    std::function<bool()> IdentListening;

private:
    void RefreshSearchState(bool accepted);
    void RefreshListen(bool accepted);
    bool IdentListens() const { return IdentListening && IdentListening(); }
    void StartSearch();

    TMainWindowCore& core_;
    TSearchViewControls controls_;
    bool findWaiting_ = false;
};
