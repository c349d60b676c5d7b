#pragma once
#include <QString>

#include <string>

// A text of the core whose lines end with a carriage return (as unescaped language texts do),
// with the line feeds Qt breaks lines at.
QString MultiLine(const std::string& text);
// The same as a hint that wraps: Qt breaks a rich-text hint at a readable width, where a plain
// one runs as a single line off the screen.
QString WrappedHint(const std::string& text);
