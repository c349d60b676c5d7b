#pragma once
#include <QPixmap>

// The pictures of the eight-input contact transmitter's dialogs, drawn by the program.
// Input kinds (64 x 64), index as the configuration's InputTypeIndex: contact, contact NC,
// button, button NC, then the same four for two inputs.
QPixmap OctinInputKindPicture(int index);
// Input states (64 x 32), index as stInputImgIndex: the four kinds at the normal level, then
// at the active level.
QPixmap OctinStatePicture(int index);
// The four analyser parameters (64 x 32): filter normal, filter active, long normal, long active.
QPixmap OctinAnalyserPicture(int index);
