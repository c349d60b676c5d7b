#pragma once

class QLineEdit;

// Makes a line edit a password field that shows "*" for every character, whatever the
// platform's own mask character is.
void MakeStarPasswordField(QLineEdit& edit);
