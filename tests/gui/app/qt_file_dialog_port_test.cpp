#include "gui/app/qt_file_dialog_port.h"

#include <gtest/gtest.h>

#include <string>

namespace VORNA_UNITY_ID {

namespace {

TEST(QtFileFilter, NamesEachPatternOnceWhateverTheDescriptionHolds) {
    struct Case {
        std::string filter;
        const char* expected;
    };
    const Case cases[] = {
        {"VORNA Tamrel project files|*.z9c", "VORNA Tamrel project files (*.z9c)"},
        {"XML (*.xml)|*.xml", "XML (*.xml)"},
        {"*.xml|*.xml", "*.xml"},
        {"Pictures|*.bmp;*.jpg", "Pictures (*.bmp *.jpg)"},
        {"CSV (oddělený středníkem) (*.csv)|*.csv", "CSV (oddělený středníkem) (*.csv)"},
        {"Projects|*.z9c|All files|*.*", "Projects (*.z9c);;All files (*.*)"},
        {"Dangling description", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.filter).toStdString(), c.expected) << c.filter;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
