#pragma once
#include <QSlider>

// A track bar (horizontal unless turned upright) that marks a range of its scale (a selection)
// and draws the mark itself, which QSlider cannot; the handle can be hidden, leaving only the
// position marker.
// The priority dialogs mark the level a device reports while the position is the new level.
class TRangeSlider : public QSlider {
public:
    explicit TRangeSlider(QWidget* parent = nullptr);

    void SetSelection(int start, int end);
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    // Without a handle the position is drawn as a thin marker.
    void SetSliderVisible(bool visible);
    bool SliderVisible() const { return sliderVisible_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int PixelOf(int value) const;

    int selStart_ = 0;
    int selEnd_ = 0;
    bool sliderVisible_ = true;
};
