#pragma once

class TTOLKElement;

// Whether the device's setup operation opens a dialog: the single-board gateways of the
// families that have none answer without opening anything, so their Device setup entries and
// setup buttons stay disabled instead of doing nothing.
bool OpensSetupDialog(const TTOLKElement& device);
