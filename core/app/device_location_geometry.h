#pragma once
#include <array>
#include <cstdint>
#include <optional>

// Geometry of a device location picture and its entities (device symbols and link lines drawn
// over a picture of the radio-range view). Points are layer coordinates; an entity's picture is
// centred on its position. Halves are integer halves truncated toward zero.

struct TLocPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(TLocPoint, TLocPoint) = default;
    friend TLocPoint operator+(TLocPoint a, TLocPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend TLocPoint operator-(TLocPoint a, TLocPoint b) { return {a.x - b.x, a.y - b.y}; }
};

// Size of an entity's picture; 0 x 0 when it has none.
struct TLocSize {
    int32_t width = 0;
    int32_t height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    TLocPoint Half() const { return {width / 2, height / 2}; }
    friend bool operator==(TLocSize, TLocSize) = default;
};

// Where an entity is: its centre, whether it is shown and its picture's size.
struct TLocPlace {
    TLocPoint position;
    bool visible = false;
    TLocSize picture;

    // Corners of the picture; the position itself when invisible or without a picture.
    TLocPoint TopLeft() const;
    TLocPoint BottonRight() const;
    // Layer point to entity point: relative to the centre, or with Center false and a picture,
    // to the picture's top-left corner.
    TLocPoint GlobalToLocal(TLocPoint gPoint, bool Center) const;
    TLocPoint LocalToGlobal(TLocPoint lPoint, bool Center) const;
    // Between picture coordinates and centre coordinates; unchanged without a picture.
    TLocPoint LocalToLocal(TLocPoint lPoint, bool ToCenter) const;
    // A layer point in picture coordinates; nullopt when invisible, without a picture or outside it.
    std::optional<TLocPoint> PicturePoint(TLocPoint testPoint) const;
};

// A line entity from begin to end: its position (the midpoint), its picture (10 pixels of margin
// around the two points), the drawn part in picture coordinates (the first fifth stays empty)
// and the text point relative to the position, at nTextPos per cent along the line.
struct TLocLine {
    TLocPoint position;
    TLocSize picture;
    TLocPoint drawFrom;
    TLocPoint drawTo;
    TLocPoint textPos;
};
TLocLine CreateLineGeometry(TLocPoint nBeginPoint, TLocPoint nEndPoint, int32_t nTextPos);

// Whether an entity's text is shown: never below 0, while the mouse is over it at 0, always above.
bool EntityTextShown(int32_t textVisibleMode, bool hasText, bool mouseOver);
// Top-left corner of a text of the given size at the text point: starting there (textCenter
// below 0), centred on it (0) or ending there (above 0), always centred vertically.
TLocPoint EntityTextOrigin(TLocPoint position, TLocPoint textPos, TLocSize textSize, int32_t textCenter);

// Layer size for a requested size: a width below 1 becomes 500, a height below 1 becomes 350.
TLocSize LocationLayerSize(int32_t nWidth, int32_t nHeight);

// The entity slots of a location: it points to its entities but does not own them.
constexpr int32_t kLocationSlots = 100;
template <typename Entity>
using TLocSlots = std::array<Entity*, kLocationSlots>;

// The slot of an entity, or -1 when it is not there.
template <typename Entity>
int32_t FindEntitySlot(const TLocSlots<Entity>& table, const Entity* entity) {
    if (!entity) return -1;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        if (table[i] == entity) return i;
    }
    return -1;
}

// Puts an entity into the first free slot; the slot it has when already there; -1 when all are
// taken or there is no entity. `added` tells whether it took a new slot.
template <typename Entity>
int32_t AddEntitySlot(TLocSlots<Entity>& table, Entity* entity, bool& added) {
    added = false;
    if (!entity) return -1;
    if (const int32_t present = FindEntitySlot(table, entity); present >= 0) return present;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        if (!table[i]) {
            table[i] = entity;
            added = true;
            return i;
        }
    }
    return -1;
}

// Frees the entity's slot; the freed slot, or -1 when the entity is not there.
template <typename Entity>
int32_t DeleteEntitySlot(TLocSlots<Entity>& table, const Entity* entity) {
    const int32_t slot = FindEntitySlot(table, entity);
    if (slot >= 0) table[slot] = nullptr;
    return slot;
}
