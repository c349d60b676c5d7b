#pragma once
#include <cstdint>

#include <QColor>
#include <QRgb>

// Colours as the system stores them: Windows BGR values ($00BBGGRR).
constexpr uint32_t clMaroon = 0x000080;
// "No colour": nothing is filled.
constexpr uint32_t clNone = 0x1FFFFFFF;

// The colour of a BGR value; an invalid colour for clNone.
QColor BgrToQColor(uint32_t bgr);
