#pragma once
#include <string>

// Why a file could not be written or read, in the program's words, from the system's error
// number: no room on the disk, no permission in the folder, a folder that does not exist ...
// `path` is the file's path; its folder is named where the reason is the folder's. An error
// without words of the program's own is told in the system's text. `reading`: the file was to
// be read (a missing permission is the file's, not the folder's).
std::string FileErrorText(int errorNumber, const std::string& path, bool reading = false);
