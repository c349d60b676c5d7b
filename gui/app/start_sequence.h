#pragma once

class QApplication;

// Runs the program from the work folder to the end of the message loop, in the
// installed program context, and frees the application setup at the end. The exit
// code: 1 when the work folder, the settings file or the style fails, else 0.
int RunProgram(QApplication& app);
