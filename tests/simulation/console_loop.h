#pragma once
#include <functional>
#include <string>

// The frame of a simulator program's console: stop signals, lines read from standard input,
// and where the program itself lies.

// SIGINT and SIGTERM end the console loop; a closed peer no longer kills the program.
void InstallStopSignals();

// One line to standard output, at once.
void Say(const std::string& line);

// The folder of the running program ("" when it cannot be told).
std::string ProgramFolderOfSelf();

// Reads standard input line by line (a trailing CR dropped) and hands each to onLine until it
// answers false or a stop signal comes; between lines, at least every 200 ms, everyTurn runs.
// Once the input ends (started in the background), it runs on until a signal stops it.
void RunConsoleLoop(const std::function<bool(const std::string&)>& onLine, const std::function<void()>& everyTurn,
                    const std::string& closedNotice);
