#pragma once

class QWidget;
class TRangeSlider;

// The upright output-level bar of the regulators' state pages: range 0..200 with the position at
// 200 - level, so that the top is 100 %; it only shows and takes no input.
TRangeSlider* NewLevelBar(QWidget* parent);
