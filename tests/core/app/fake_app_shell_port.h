/*
 * Stands in for the windowing system in tests: the port and the splash windows it makes write what
 * they are asked into one log that belongs to the test. The code under test talks to the port, and
 * the test then reads the log. Both classes hold the log by reference, so it must outlive them.
 */
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/app_shell_port.h"

// Records what the application setup asks of the windowing system.
struct FakeShellLog {
    std::vector<std::string> styles;
    std::vector<std::string> urls;
    int flashes = 0;
    int splashesMade = 0;
    bool splashVisible = false;
    bool splashAlive = false;
    std::string splashText;
    int32_t splashLeft = 0, splashTop = 0;
    int hintPause = 0, hintShortPause = 0, hintHidePause = 0;
};

class FakeSplash final : public ISplashWindow {
public:
    // Alive follows the object's lifetime and visible follows show and hide, so a hidden splash
    // can be told from a destroyed one. A single flag serves all splashes and is exact only while
    // one exists at a time.
    explicit FakeSplash(FakeShellLog& log) : log_(log) { log_.splashAlive = true; }
    ~FakeSplash() override { log_.splashAlive = false; }
    void SetLabelText(const std::string& text) override { log_.splashText = text; }
    int32_t Width() const override { return 301; }
    int32_t Height() const override { return 151; }
    void MoveTo(int32_t left, int32_t top) override {
        log_.splashLeft = left;
        log_.splashTop = top;
    }
    void ShowAndRepaint() override { log_.splashVisible = true; }
    void Repaint() override {}
    void Hide() override { log_.splashVisible = false; }

private:
    FakeShellLog& log_;
};

class FakeAppShellPort final : public IAppShellPort {
public:
    explicit FakeAppShellPort(FakeShellLog& log) : log_(log) {}
    std::set<std::string> knownStyles{"Windows", "Fusion"};
    TScreenMetrics screens{};
    bool ApplyStyle(const std::string& name) override {
        // Logged before the check, so refused styles also appear, in the order they were tried.
        log_.styles.push_back(name);
        return knownStyles.count(name) > 0;
    }
    void SetHintTiming(int a, int b, int c) override {
        log_.hintPause = a;
        log_.hintShortPause = b;
        log_.hintHidePause = c;
    }
    TScreenMetrics Screens() const override { return screens; }
    std::unique_ptr<ISplashWindow> CreateSplash() override {
        ++log_.splashesMade;
        return std::make_unique<FakeSplash>(log_);
    }
    void FlashMainWindow() override { ++log_.flashes; }
    bool OpenUrl(const std::string& url) override {
        log_.urls.push_back(url);
        return true;
    }

private:
    FakeShellLog& log_;
};
