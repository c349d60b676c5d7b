#pragma once
#include <QTableWidget>

#include <string>
#include <vector>

struct TDaliGridText;

// A read-only grid that shows the texts the DALI engine gives for it. Each refresh touches only
// the headers and cells whose text changed, so a grid refreshed on every timer tick costs next
// to nothing while nothing happens. Column widths are set when the column count changes (what
// the user dragged stays otherwise) and grow to fit a longer text.
class TDaliTextGrid final : public QTableWidget {
    Q_OBJECT
public:
    explicit TDaliTextGrid(QWidget* parent);

    void Show(const TDaliGridText& texts);

private:
    void SetColumns(const TDaliGridText& texts);
    std::vector<std::string> headers_;
    std::vector<std::vector<std::string>> cells_;
};
