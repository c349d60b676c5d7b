#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

// The hexadecimal text of a radio frame as a message keeps it. A frame of up to 27 bytes (most
// frames) is held in the record itself, so that a log of many messages makes no separate
// allocation per message; a longer text is held apart. The room is sized so that the whole
// text record takes 64 bytes: a larger one made the messages of a restored log slower to make
// and to free than the allocation it saves.
class TFrameText {
public:
    static constexpr size_t kInlineChars = 55;

    TFrameText() = default;
    TFrameText(std::string_view text) { assign(text); }  // NOLINT: a text converts, as a std::string would
    TFrameText(const TFrameText& other) { assign(other.view()); }
    TFrameText& operator=(const TFrameText& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    TFrameText(TFrameText&& other) noexcept { take(other); }
    TFrameText& operator=(TFrameText&& other) noexcept {
        if (this != &other) take(other);
        return *this;
    }
    ~TFrameText() = default;
    TFrameText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    void assign(std::string_view text);
    void clear() {
        size_ = 0;
        long_.reset();
    }

    const char* data() const { return long_ ? long_->data() : inline_.data(); }
    size_t size() const { return long_ ? long_->size() : size_; }
    bool empty() const { return size() == 0; }
    const char* begin() const { return data(); }
    const char* end() const { return data() + size(); }
    char operator[](size_t i) const { return data()[i]; }
    std::string_view view() const { return {data(), size()}; }
    std::string_view substr(size_t pos, size_t count = std::string_view::npos) const {
        return view().substr(pos, count);
    }
    operator std::string_view() const { return view(); }  // NOLINT: reads as the text it holds
    operator std::string() const { return std::string(view()); }  // NOLINT

    friend bool operator==(const TFrameText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const TFrameText& a, const TFrameText& b) { return a.view() == b.view(); }
    friend std::ostream& operator<<(std::ostream& out, const TFrameText& text);

private:
    // Moves the text out of `other`, which is left empty.
    void take(TFrameText& other) noexcept {
        std::char_traits<char>::copy(inline_.data(), other.inline_.data(), other.size_);
        size_ = other.size_;
        long_ = std::move(other.long_);
        other.size_ = 0;
    }

    // Only the first size_ characters are ever written or read: a record whose frame is short
    // does not touch the rest.
    std::array<char, kInlineChars> inline_;
    uint8_t size_ = 0;
    std::unique_ptr<std::string> long_;
};
