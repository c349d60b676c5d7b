#pragma once
#include <cstdint>

// Transfer state codes of memory images, object configurations and states, scenes
// and priorities. They double as the state bits of a memory image.
inline constexpr int32_t tsNone = 0;
inline constexpr int32_t tsReadRequested = 1;  // memory images: Present
inline constexpr int32_t tsKnown = 2;          // state known, data to be read
inline constexpr int32_t tsReading = 4;
inline constexpr int32_t tsRead = 8;           // read, contents valid
inline constexpr int32_t tsChange = 16;        // changed in the program
inline constexpr int32_t tsToWrite = 32;       // to be written (objects: command to send)
inline constexpr int32_t tsWrite = 64;         // write everything (objects: command pending)
inline constexpr int32_t tsWriting = 128;      // writing, or command sent
inline constexpr int32_t tsEraseRequested = 288;  // memories only
