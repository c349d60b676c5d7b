#pragma once

// The user made a choice that the settings file keeps (the transceiver and its address, the
// program settings, a project opened or saved, a device template, the DALI flashing pattern,
// the message filter): the file is written at once, so that a crash or a kill cannot lose it.
// Nothing is written before the settings were loaded, nor without a settings file.
void SettingsChosen();
