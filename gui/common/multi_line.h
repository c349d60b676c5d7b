#pragma once
#include <QString>

#include <string>

// A text of the core whose lines end with a carriage return (as unescaped language texts do),
// with the line feeds Qt breaks lines at.
QString MultiLine(const std::string& text);
