/*
 * Stands in for the main window in tests of the core: calls that would change the window are kept
 * in public fields, and questions about keys, the active window or the panel are answered from
 * fields the test may set. Counters next to some values tell a repeated call from a single one,
 * even when the value stays the same.
 */
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/workspace/main_controls.h"
#include "core/workspace/main_window_shell.h"

// The main window as the core's tests see it: records what the core shows and answers the
// keys and the active window as told.
class FakeWindowShell final : public IMainWindowShell {
public:
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& text) override {
        caption = text;
        ++captionsSet;
    }
    void SetStatusText(int panel, const std::string& text) override {
        // The text is stored before the callback runs, so a callback that reads StatusText already
        // sees the new one.
        status[panel] = text;
        if (onStatus) onStatus();
    }
    std::string StatusText(int panel) const override {
        // A panel that was never set reads as empty, and looking it up does not add it to the map.
        const auto it = status.find(panel);
        return it == status.end() ? std::string() : it->second;
    }
    bool IsKeyDown(int key) const override { return keysDown.count(key) != 0; }
    bool MainWindowActive() const override { return active; }
    void SetApplicationTitle(const std::string& text) override { applicationTitle = text; }
    void ShowControls(const TMainControls& shown) override {
        controls = shown;
        ++controlsShown;
    }
    void AddTrafficLine(const std::string& line) override { traffic.push_back(line); }
    // How often the text log carries `line`.
    long Logged(const std::string& line) const { return std::count(traffic.begin(), traffic.end(), line); }

    // A depth and not a flag, because busy sections can nest: two starts and one end leave 1.
    // Balanced calls return it to 0, and a surplus end makes it negative.
    void SetBusyCursor(bool busy) override { busyDepth += busy ? 1 : -1; }
    void SetWindowEnabled(bool enabled) override { windowEnabled = enabled; }
    void SetTreesVisible(bool visible, int32_t viewMode) override {
        treesVisible = visible;
        treesViewMode = viewMode;
    }
    void SetRecentFiles(const std::array<std::string, 10>& names) override {
        recentFiles = names;
        ++recentUpdates;
    }
    bool FileProcessPanelVisible() const override { return panelVisible; }
    void FileProcessPanelShow(bool withDetail) override {
        panelVisible = true;
        panelDetail = withDetail;
        ++panelShown;
    }
    // Hiding leaves the counter, the detail flag and the last texts in place, so a test can still
    // check them afterwards.
    void FileProcessPanelHide() override { panelVisible = false; }
    void FileProcessPanelUpdate(const std::string& caption, const std::string& detail) override {
        panelCaption = caption;
        panelDetailText = detail;
    }

    std::string caption;
    int captionsSet = 0;
    std::map<int, std::string> status;
    // Called after each panel's text is set, to look at the status bar as a whole.
    std::function<void()> onStatus;
    std::set<int> keysDown;
    bool active = true;
    std::string applicationTitle;
    TMainControls controls;
    int controlsShown = 0;
    std::vector<std::string> traffic;

    int busyDepth = 0;
    bool windowEnabled = true;
    bool treesVisible = true;
    int32_t treesViewMode = 0;
    std::array<std::string, 10> recentFiles{};
    int recentUpdates = 0;
    bool panelVisible = false;
    bool panelDetail = false;
    int panelShown = 0;
    std::string panelCaption;
    std::string panelDetailText;
};
