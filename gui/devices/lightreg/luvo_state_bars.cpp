/*
 * Builds the upright bar on which the regulators' output levels are shown.
 */
#include "gui/devices/lightreg/luvo_state_bars.h"

#include "gui/common/range_slider.h"

namespace {

constexpr int kLevelMax = 200;
constexpr int kBarHeight = 120;

}  // namespace

TRangeSlider* NewLevelBar(QWidget* parent) {
    auto* bar = new TRangeSlider(parent);
    bar->setOrientation(Qt::Vertical);
    bar->setRange(0, kLevelMax);
    // Value 0 sits at the top, so level 150, set as 50, stands three quarters up.
    bar->setInvertedAppearance(true);
    bar->SetSliderVisible(false);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setMinimumHeight(kBarHeight);
    return bar;
}
