#include "core/model/frame_text.h"

#include <string>
#include <ostream>

void TFrameText::assign(std::string_view text) {
    if (text.size() <= kInlineChars) {
        // Moved before the held text is let go: the text may be a part of this one.
        std::char_traits<char>::move(inline_.data(), text.data(), text.size());
        size_ = static_cast<uint8_t>(text.size());
        long_.reset();
    } else {
        auto held = std::make_unique<std::string>(text);
        size_ = 0;
        long_ = std::move(held);
    }
}

std::ostream& operator<<(std::ostream& out, const TFrameText& text) { return out << text.view(); }
