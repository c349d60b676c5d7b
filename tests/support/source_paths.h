#pragma once

#include <string>

// The checkout's and the build's folders, known when the build is configured. Only
// source_paths.cpp sees them on its compile line, so every other test object is the same in
// every checkout and the compile cache serves them all.
const std::string& SourceDir();
const std::string& TestProgramDir();
