# Precompiled headers: most of a compile here is parsing the standard library, Qt Widgets and
# GoogleTest again for every file. Each large target parses its list once.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them (the fuzz preset does, so a file that
# forgets one of these includes still fails to compile somewhere).

set(VORNA_STD_PCH
  <algorithm> <array> <cstdint> <cstdio> <functional> <memory> <optional> <span> <string>
  <string_view> <utility> <vector>)
set(VORNA_QT_PCH
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QEvent> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QLabel> <QLineEdit> <QPushButton> <QRadioButton> <QTableWidget> <QTimer>
  <QToolButton> <QVBoxLayout> <QWidget>)
set(VORNA_TEST_PCH <gtest/gtest.h>)

# ccache caches compiles that use a precompiled header only with this sloppiness; the launcher
# passes it so a developer's own ccache settings need not.
if(CCACHE_PROGRAM AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CCACHE_PROGRAM})
endif()

function(vorna_precompile target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()
