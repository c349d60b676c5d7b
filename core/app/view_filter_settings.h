#pragma once

class TTOLKAPPSETUP;

// Lets the settings passes load and save the message view filter in its own section.
void AddViewFilterSettings(TTOLKAPPSETUP& setup);
