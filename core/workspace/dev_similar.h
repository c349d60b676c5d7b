#pragma once

class TEIOClass;
class TTOLKElement;
class TTOLKObject;

// Decides what can be copied between two similar devices or channels (settings and links),
// from a source and a destination picked by a drag or a command. None of the pointers is owned.
class TTOLKDevSimilar {
public:
    TEIOClass* SourceEIO = nullptr;
    TTOLKElement* SourceElement = nullptr;
    TTOLKObject* SourceObj = nullptr;
    TEIOClass* DestEIO = nullptr;
    TTOLKElement* DestElement = nullptr;
    TTOLKObject* DestObj = nullptr;
};
