#pragma once

class QComboBox;
class QLabel;
class QObject;

// The time lists of the dimmer dialogs, filled as the core plans them (see
// core/devices/actors/dimm_time_combos.h for the flags). A list is refilled only when its flags
// change; the key of what it holds is kept in the tag of the label given first.

// The manual-time list of a channel with its label.
void FillDimmManualTimeCombo(int Code, int Flags, QLabel* Label, QComboBox* Combo);

// The fade-time, or rise and decay, lists of a ramp byte with their labels; shows the lists
// the byte uses.
void FillDimmRampCombos(int Value, int Flags, QLabel* FadeLabel, QComboBox* DecayCombo, QComboBox* RiseCombo,
                        QComboBox* FadeCombo, QLabel* DecayLabel, QLabel* RiseLabel);

// The ramp byte after the user chose an item in Sender, one of the three ramp lists; -1 for
// any other sender or when nothing is chosen.
int DimmRampComboValue(int OldValue, const QObject* Sender, const QComboBox* FadeCombo, const QComboBox* RiseCombo,
                       const QComboBox* DecayCombo);
