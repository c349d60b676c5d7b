#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The texts of a log's lines, copied out of a document so that the document can be freed
// before the messages are made of them. The copy is made in one walk over the document: the
// lines go into blocks that never move, each after its length, so that no table of line ends
// grows beside them and no text grows by moving (which would hold the lines up to three times
// at that moment, beside the document).
class TLogLineTexts {
public:
    // Appends a line (any text, whole).
    void Add(std::string_view line);
    // Gives back the room the last block was not filled with.
    void Trim();
    size_t Count() const { return count_; }

    // Calls visit with each line, in order.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const std::string& block : blocks_) {
            const char* p = block.data();
            const char* const end = p + block.size();
            while (p != end) {
                size_t size = static_cast<unsigned char>(*p++);
                if (size == kLongLine) {
                    std::memcpy(&size, p, sizeof size);
                    p += sizeof size;
                }
                visit(std::string_view(p, size));
                p += size;
            }
        }
    }

private:
    static constexpr size_t kBlockChars = 64 * 1024;
    // A length byte below this is the line's length; this one is followed by the length whole.
    static constexpr size_t kLongLine = 0xFF;

    std::vector<std::string> blocks_;
    size_t count_ = 0;
};
