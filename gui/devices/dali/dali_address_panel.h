#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>

#include "core/devices/dali/dali_address_marks.h"

class ShapeWidget;
class TDALISEARCH;

// The panel of 64 address marks of the DALI configuration dialog. Its first child is the template
// mark (Tag 0); the first refresh makes the other 63 like it (Tags 1..63) and lays them out in
// rows, later refreshes only write what changed. A click on a mark reports its lamp.
class TDaliAddressPanel final : public QWidget {
    Q_OBJECT
public:
    // Sized for the marks in `columns` columns (below 1: 10) from the start, so that the layout
    // around it never holds a size from before the marks.
    explicit TDaliAddressPanel(int32_t columns, QWidget* parent = nullptr);

    // Draws the marks of the engine in the mode; columns below 1 mean 10.
    void UpdateAddrPanel(const TDALISEARCH& engine, int32_t columns, TDaliPanelMode mode);
    // The mark of lamp `index` (0..63); null before the first refresh for all but the template.
    ShapeWidget* Mark(int32_t index) const;

    // The lamp (0..63) of a mark the user clicked.
    std::function<void(int32_t lampIndex, ShapeWidget& mark)> OnMarkClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMarks();
    void FitColumns(int32_t columns);
    ShapeWidget* template_ = nullptr;
    TDaliAddressMarks marks_;
};
