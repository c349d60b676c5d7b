/*
 * Packs log lines into large blocks, each line behind its length, for reading back in order.
 */
#include "core/radio/log_line_texts.h"

#include <algorithm>

void TLogLineTexts::Add(std::string_view line) {
    const size_t size = line.size();
    const size_t head = size < kLongLine ? 1 : 1 + sizeof size;
    // A block is never filled past its reserved capacity, so its text does not move. A line too
    // big for a standard block gets one of its own size.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < head + size) {
        blocks_.emplace_back().reserve(std::max(kBlockChars, head + size));
    }
    std::string& block = blocks_.back();
    if (size < kLongLine) {
        block.push_back(static_cast<char>(size));
    } else {
        block.push_back(static_cast<char>(kLongLine));
        block.append(reinterpret_cast<const char*>(&size), sizeof size);
    }
    block.append(line);
    ++count_;
}

void TLogLineTexts::Trim() {
    if (!blocks_.empty()) blocks_.back().shrink_to_fit();
}
