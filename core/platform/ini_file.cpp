/*
 * Turns INI text into an ordered list of sections and lines, answers reads and writes from that
 * list, and renders it back to text. Parse fills the list, either from the file named at
 * construction or from text given to FromText. The lookups go through Find, which skips the
 * unnamed section at index 0, while writes go through FindOrAdd, which creates a section that is
 * not there yet. Changes stay in memory until UpdateFile passes the result of ToText to the atomic
 * file writer.
 */
#include "core/platform/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/platform/code_page.h"
#include "core/platform/safe_file.h"

namespace {

// Folds only a-z, byte by byte, so a non-ASCII letter in UTF-8 matches only its identical bytes.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Returns a view into the caller's buffer, which must outlive it. Text made only of blanks gives
// an empty view.
std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts an optional sign, then decimal digits or a "$"/"0x" prefix with hexadecimal digits, and
// requires the whole trimmed text to fit: "-$10" gives -16, "12a" is refused. On false, out is
// left unset.
bool ParseInt32(std::string_view text, int32_t& out) {
    std::string s(Trim(text));
    if (s.empty()) return false;
    bool negative = false;
    size_t pos = 0;
    if (s[pos] == '-' || s[pos] == '+') {
        negative = s[pos] == '-';
        ++pos;
    }
    int base = 10;
    if (pos < s.size() && s[pos] == '$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < s.size() && s[pos] == '0' && (s[pos + 1] == 'x' || s[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }
    // A bare sign or prefix, such as "-" or "$", has no digits and is refused.
    if (pos >= s.size()) return false;
    uint64_t value = 0;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Checking after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit sum cannot wrap however long the text is.
        if (value > 0xFFFFFFFFull) return false;
    }
    if (base == 16 && !negative) {
        // Hexadecimal texts cover the whole 32-bit range ($FFFFFFFF is -1).
        out = static_cast<int32_t>(static_cast<uint32_t>(value));
        return true;
    }
    if (negative) {
        // The negative side reaches one further than the positive: "-2147483648" passes here,
        // while "2147483648" fails the check below. Negating in 64 bits avoids overflow at that
        // limit.
        if (value > 0x80000000ull) return false;
        out = static_cast<int32_t>(-static_cast<int64_t>(value));
        return true;
    }
    if (value > 0x7FFFFFFFull) return false;
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

IniFile::IniFile(std::string path, std::string legacyCodePage)
    : path_(std::move(path)), legacyCodePage_(std::move(legacyCodePage)) {
    // When the file cannot be read, Parse does not run and sections_ stays completely empty,
    // without even the unnamed first section. FindOrAdd allows for that.
    if (auto text = ReadWholeFile(path_)) Parse(*text);
}

// The empty path leaves nothing to load, and it later makes UpdateFile refuse, since there is no
// file to write to.
IniFile IniFile::FromText(std::string_view text, std::string legacyCodePage) {
    IniFile ini(std::string(), std::move(legacyCodePage));
    ini.Parse(text);
    return ini;
}

void IniFile::Parse(std::string_view raw) {
    sections_.clear();
    std::string text;
    // The UTF-8 byte order mark must go first, or it would stick to the first line and hide a "["
    // there.
    if (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    if (IsValidUtf8(raw)) text.assign(raw);
    else text = CodePageToUtf8(raw, legacyCodePage_);
    // Zero bytes would end the texts early elsewhere; a damaged file loses them.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());

    // Index 0 is reserved for lines before any header, so a named section starts at index 1. The
    // other methods rely on this.
    sections_.push_back(Section{});
    size_t start = 0;
    // The test is <= so that text ending in a line break makes one last pass with an empty line.
    // Both checks of end against the text size then leave the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = Trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A header without "]" takes the rest of the line as its name. Text after "]" is
            // dropped.
            const std::string_view name =
                Trim(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1));
            // A repeated header starts another section of the same name rather than joining the
            // earlier one.
            sections_.push_back(Section{std::string(name), {}});
            continue;
        }
        Line entry;
        const size_t eq = line.find('=');
        // The ";" test comes first, so ";a=b" is kept as a comment and not read as a key.
        if (line.front() == ';' || eq == std::string_view::npos) {
            entry.value = std::string(line);
        } else {
            entry.isValue = true;
            entry.key = std::string(Trim(line.substr(0, eq)));
            // Only the key is trimmed again. The line " a = 5 " gives the key "a" and the value "
            // 5", with the blank after "=" kept.
            entry.value = std::string(line.substr(eq + 1));
        }
        sections_.back().lines.push_back(std::move(entry));
        if (end == text.size()) break;
    }
}

// Returns the first section of that name, or null. The pointer refers into sections_, so adding or
// erasing sections can invalidate it.
const IniFile::Section* IniFile::Find(std::string_view section) const {
    for (size_t i = 1; i < sections_.size(); ++i)
        if (EqualsNoCase(sections_[i].name, section)) return &sections_[i];
    return nullptr;
}

IniFile::Section* IniFile::Find(std::string_view section) {
    return const_cast<Section*>(static_cast<const IniFile*>(this)->Find(section));
}

IniFile::Section& IniFile::FindOrAdd(std::string_view section) {
    if (Section* s = Find(section)) return *s;
    // Without this, the new section would land at index 0, where Find does not look and ToText
    // writes no header.
    if (sections_.empty()) sections_.push_back(Section{});
    sections_.push_back(Section{std::string(section), {}});
    return sections_.back();
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    if (const Section* s = Find(section))
        for (const Line& l : s->lines)
            if (l.isValue && EqualsNoCase(l.key, key)) return l.value;
    return std::string(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    int32_t value;
    // ParseInt32 trims the text, so a value stored as " 5" still reads as 5.
    return ParseInt32(ReadString(section, key, ""), value) ? value : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // A nonzero number counts as true, so "2" and "-1" do too. A word such as "yes" is no number
    // and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view rawValue) {
    // A line break inside a value would split it into two lines of the file.
    std::string value(rawValue);
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    Section& s = FindOrAdd(section);
    for (Line& l : s.lines)
        if (l.isValue && EqualsNoCase(l.key, key)) {
            // With duplicate keys only the first is changed, which is also the one ReadString
            // returns.
            l.value = std::string(value);
            return;
        }
    s.lines.push_back(Line{true, std::string(key), std::string(value)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    if (const Section* s = Find(section))
        for (const Line& l : s->lines)
            if (l.isValue && EqualsNoCase(l.key, key)) return true;
    return false;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> names;
    for (size_t i = 1; i < sections_.size(); ++i) names.push_back(sections_[i].name);
    return names;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    for (auto& [k, v] : ReadSectionPairs(section)) keys.push_back(k);
    return keys;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> lines;
    for (auto& [k, v] : ReadSectionPairs(section)) lines.push_back(k + "=" + v);
    return lines;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionPairs(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (const Section* s = Find(section))
        for (const Line& l : s->lines)
            if (l.isValue) pairs.emplace_back(l.key, l.value);
    return pairs;
}

void IniFile::EraseSection(std::string_view section) {
    for (size_t i = 1; i < sections_.size();) {
        // Erasing moves the next section into index i, so i advances only when nothing was erased.
        // Sections sharing the name all go, not just the first.
        if (EqualsNoCase(sections_[i].name, section)) sections_.erase(sections_.begin() + static_cast<long>(i));
        else ++i;
    }
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    // Removes each duplicate of the key in the first matching section. Comments and other kept
    // lines stay.
    if (Section* s = Find(section))
        std::erase_if(s->lines, [&](const Line& l) { return l.isValue && EqualsNoCase(l.key, key); });
}

std::string IniFile::ToText() const {
    std::string out;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        if (i > 0) {
            // A blank line separates sections. Parse drops blank lines, so they do not pile up
            // over repeated load and save.
            if (!out.empty()) out += "\r\n";
            out += "[" + s.name + "]\r\n";
        }
        for (const Line& l : s.lines) {
            out += l.isValue ? l.key + "=" + l.value : l.value;
            out += "\r\n";
        }
    }
    return out;
}

bool IniFile::UpdateFile(std::string* error) const {
    if (path_.empty()) {
        if (error) *error = "no file name";
        return false;
    }
    return WriteFileAtomically(path_, ToText(), error);
}
