#pragma once
#include <string>
#include <vector>

class SimInstallation;

// What one console command answered: its lines (the first is the answer, "ok: ..." or
// "error: ..."; lists follow it indented) and whether the simulation is to end.
struct ConsoleAnswer {
    std::vector<std::string> lines;
    bool quit = false;
};

// Runs one command line of the simulation's console against the installation. A blank line
// answers nothing; an unknown command or a bad argument answers one error line.
ConsoleAnswer RunConsoleCommand(SimInstallation& installation, const std::string& line);
