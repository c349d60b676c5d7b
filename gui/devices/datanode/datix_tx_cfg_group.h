#pragma once

class QWidget;
class TDATIXTXCFG;

// Shows a transmit setting in one group of the transmit setup page, whose controls are found by
// their Tags: 30 the source caption and 32 the source button (both only while transmitting),
// 21 the switch glyph without caption, 22 the summary text, 12 the name button (while
// transmitting in developer mode) with the source name as its hint.
void grUpdateConfig(const TDATIXTXCFG& cfg, QWidget* aGroup);
