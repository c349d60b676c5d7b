/*
 * Keeps keyed entries in a singly linked list sorted by code, and edits entry texts that hold
 * lists of separated items. SetValue, Delete and DeleteRange reach their place through one helper
 * that finds the owning link where a code stands or would stand. The cache class wraps one such
 * list: its changing methods drop the remembered search before they pass the call on, and its
 * lookups use that memory or, in the NC variants, go past it. The item methods fetch an entry's
 * text and leave the parsing to the static SubText functions; only SetTextItem stores a text back.
 */
#include "core/model/sub_channel.h"

#include <algorithm>
#include <vector>

// Each move assignment empties the entry's Dalsi before it deletes the entry, so the nested
// destructor finds nothing more to free and the call depth does not grow with the list.
TTOLKSubChannel::~TTOLKSubChannel() {
    // Free the entries behind this one iteratively, so that a long list cannot exhaust the stack.
    Head next = std::move(Dalsi);
    while (next) next = std::move(next->Dalsi);
}

void TTOLKSubChannel::Clear(Head& FirstSubCh) { FirstSubCh.reset(); }

namespace {

// The link that points at the first entry whose code is not below aCode.
TTOLKSubChannel::Head* LinkAtCode(TTOLKSubChannel::Head& head, int32_t aCode) {
    // Works on the owning pointer, not the entry, so the head and a middle link are changed alike.
    // With codes 10, 20 and 30, asking for 20 gives the link inside entry 10, 25 the one inside
    // entry 20, and 40 the empty link at the end.
    TTOLKSubChannel::Head* link = &head;
    while (*link && (*link)->Code < aCode) link = &(*link)->Dalsi;
    return link;
}

}  // namespace

// Returns 1 when an entry was inserted and 0 when an existing one was overwritten in place.
int32_t TTOLKSubChannel::SetValue(Head& FirstSubCh, int32_t aCode, int32_t aObjType, const std::string& aPopis) {
    Head* link = LinkAtCode(FirstSubCh, aCode);
    if (*link && (*link)->Code == aCode) {
        (*link)->ObjType = aObjType;
        (*link)->Popis = aPopis;
        return 0;
    }
    auto entry = std::make_unique<TTOLKSubChannel>();
    entry->Code = aCode;
    entry->ObjType = aObjType;
    entry->Popis = aPopis;
    // The new entry takes over the rest of the list before the link is pointed at it; the other
    // way round, the assignment would free that rest.
    entry->Dalsi = std::move(*link);
    *link = std::move(entry);
    return 1;
}

int32_t TTOLKSubChannel::Delete(Head& FirstSubCh, int32_t aCode) {
    Head* link = LinkAtCode(FirstSubCh, aCode);
    if (!*link || (*link)->Code != aCode) return 0;
    // The rest is taken out of the entry first, as the assignment below destroys the entry
    // together with whatever its Dalsi still owns.
    Head rest = std::move((*link)->Dalsi);
    *link = std::move(rest);
    return 1;
}

// Both bounds are inclusive, and a minimum above the maximum removes nothing. The link stays where
// it is while its target is replaced, so codes 10, 20, 30 with the range 15 to 30 leave only 10.
void TTOLKSubChannel::DeleteRange(Head& FirstSubCh, int32_t aMinCode, int32_t aMaxCode) {
    Head* link = LinkAtCode(FirstSubCh, aMinCode);
    while (*link && (*link)->Code <= aMaxCode) {
        Head rest = std::move((*link)->Dalsi);
        *link = std::move(rest);
    }
}

void TTOLKSubChannel::ChangeCode(Head& FirstSubCh, int32_t lastCode, int32_t newCode) {
    const TTOLKSubChannel* e = Find(FirstSubCh, lastCode);
    if (!e) return;
    // Value and text are copied out because Delete frees the entry they live in. An entry already
    // standing at newCode is overwritten by SetValue.
    const int32_t value = e->ObjType;
    const std::string text = e->Popis;
    Delete(FirstSubCh, lastCode);
    SetValue(FirstSubCh, newCode, value, text);
}

TTOLKSubChannel* TTOLKSubChannel::Find(const Head& FirstSubCh, int32_t searchCode) {
    // The ascending order lets the walk stop at the first higher code.
    for (TTOLKSubChannel* e = FirstSubCh.get(); e && e->Code <= searchCode; e = e->Dalsi.get())
        if (e->Code == searchCode) return e;
    return nullptr;
}

// Returns the number of entries copied; a null source empties the list and gives 0.
int32_t TTOLKSubChannel::ReplaceAll(Head& FirstSubCh, const TTOLKSubChannel* FirstSource) {
    // Copy first, so that replacing a list by itself keeps it.
    std::vector<const TTOLKSubChannel*> src;
    for (const TTOLKSubChannel* e = FirstSource; e; e = e->Dalsi.get()) src.push_back(e);
    Head copy;
    // The tail link lets entries be appended in source order without a walk. Codes are not
    // compared here, so the source must already be strictly ascending.
    Head* tail = &copy;
    for (const TTOLKSubChannel* e : src) {
        auto entry = std::make_unique<TTOLKSubChannel>();
        entry->Code = e->Code;
        entry->ObjType = e->ObjType;
        entry->Popis = e->Popis;
        *tail = std::move(entry);
        tail = &(*tail)->Dalsi;
    }
    // This frees the old list, to which the pointers in src may belong; afterwards only their
    // count is used.
    FirstSubCh = std::move(copy);
    return static_cast<int32_t>(src.size());
}

void TTOLKSubChannelCache::Clear() {
    // The remembered pointer refers to an entry of F, so it is dropped before the entries are
    // freed.
    Forget();
    TTOLKSubChannel::Clear(F);
}

int32_t TTOLKSubChannelCache::SetValue(int32_t aCode, int32_t aValue, const std::string& aText) {
    Forget();
    return TTOLKSubChannel::SetValue(F, aCode, aValue, aText);
}

int32_t TTOLKSubChannelCache::Delete(int32_t aCode) {
    Forget();
    return TTOLKSubChannel::Delete(F, aCode);
}

void TTOLKSubChannelCache::DeleteRange(int32_t aMinCode, int32_t aMaxCode) {
    Forget();
    TTOLKSubChannel::DeleteRange(F, aMinCode, aMaxCode);
}

void TTOLKSubChannelCache::ChangeCode(int32_t lastCode, int32_t newCode) {
    Forget();
    TTOLKSubChannel::ChangeCode(F, lastCode, newCode);
}

int32_t TTOLKSubChannelCache::ReplaceAll(const TTOLKSubChannel* FirstSource) {
    Forget();
    return TTOLKSubChannel::ReplaceAll(F, FirstSource);
}

// A miss is remembered too, as a null result for that code, which is why inserting must reset the
// memory just as deleting must.
TTOLKSubChannel* TTOLKSubChannelCache::Find(int32_t searchCode) {
    if (!F) return nullptr;
    if (searchCode == cacheLastSearchCode) return cacheSCh;
    cacheSCh = TTOLKSubChannel::Find(F, searchCode);
    cacheLastSearchCode = searchCode;
    return cacheSCh;
}

bool TTOLKSubChannelCache::CodeExists(int32_t searchCode, bool clearCache) {
    if (clearCache) Forget();
    return Find(searchCode) != nullptr;
}

// A missing entry and a stored 0 look the same here; CodeExists tells them apart.
int32_t TTOLKSubChannelCache::GetValue(int32_t searchCode) { return GetValueDef(searchCode, 0); }

int32_t TTOLKSubChannelCache::GetValueDef(int32_t searchCode, int32_t defValue) {
    const TTOLKSubChannel* e = Find(searchCode);
    return e ? e->ObjType : defValue;
}

std::string TTOLKSubChannelCache::GetText(int32_t searchCode) {
    const TTOLKSubChannel* e = Find(searchCode);
    return e ? e->Popis : std::string();
}

int32_t TTOLKSubChannelCache::GetValueDefNC(int32_t searchCode, int32_t defValue) const {
    const TTOLKSubChannel* e = TTOLKSubChannel::Find(F, searchCode);
    return e ? e->ObjType : defValue;
}

std::string TTOLKSubChannelCache::GetTextNC(int32_t searchCode) const {
    const TTOLKSubChannel* e = TTOLKSubChannel::Find(F, searchCode);
    return e ? e->Popis : std::string();
}

// Counted from the text itself, not taken from the entry's stored value.
int32_t TTOLKSubChannelCache::GetTextItemCount(int32_t searchCode) { return SubTextCount(GetText(searchCode)); }

std::string TTOLKSubChannelCache::GetTextItem(int32_t searchCode, int32_t nIndex, bool withSepChar) {
    return SubTextGet(GetText(searchCode), nIndex, withSepChar);
}

int32_t TTOLKSubChannelCache::GetTextItemIndex(int32_t searchCode, const std::string& sPrefix, int32_t prevIndex) {
    return SubTextSearchIndex(GetText(searchCode), sPrefix, prevIndex);
}

// Overwrites the entry's value with the new item count, and creates the entry if the code is
// missing. Returns the index of the item set; for a negative nIndex, which appends, that is the
// last one.
int32_t TTOLKSubChannelCache::SetTextItem(int32_t searchCode, const std::string& sSubText, int32_t nIndex) {
    const std::string text = SubTextSet(GetText(searchCode), sSubText, nIndex);
    const int32_t count = SubTextCount(text);
    SetValue(searchCode, count, text);
    return nIndex >= 0 ? nIndex : count - 1;
}

// Separators enclose the items, so ";a;b;" has three and counts 2, while ";" counts 0. A text
// without a leading separator holds no items.
int32_t TTOLKSubChannelCache::SubTextCount(const std::string& sText, char chSep) {
    if (sText.empty() || sText[0] != chSep) return 0;
    return static_cast<int32_t>(std::count(sText.begin(), sText.end(), chSep)) - 1;
}

namespace {

// Start positions (of the leading separator) of the items of an item list.
std::vector<size_t> ItemStarts(const std::string& sText, char chSep) {
    // An item counts only once its closing separator is found: ";a;b;" gives 0 and 2, but ";a;b"
    // gives just 0.
    std::vector<size_t> starts;
    if (sText.empty() || sText[0] != chSep) return starts;
    size_t pos = 0;
    for (;;) {
        const size_t next = sText.find(chSep, pos + 1);
        if (next == std::string::npos) break;
        starts.push_back(pos);
        pos = next;
    }
    return starts;
}

}  // namespace

std::string TTOLKSubChannelCache::SubTextGet(const std::string& sText, int32_t nIndex, bool withSepChar, char chSep) {
    const std::vector<size_t> starts = ItemStarts(sText, chSep);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= starts.size()) return {};
    const size_t begin = starts[static_cast<size_t>(nIndex)];
    // A closing separator is certain to exist for a listed start. For ";ab;c;" and index 0, begin
    // is 0 and end is 3, giving "ab", or ";ab;" with separators.
    const size_t end = sText.find(chSep, begin + 1);
    if (withSepChar) return sText.substr(begin, end - begin + 1);
    return sText.substr(begin + 1, end - begin - 1);
}

// Searches behind prevIndex, so -1 starts at the first item and passing the last result continues.
// A prefix that begins with the separator is compared from the item's leading separator, so ";a;"
// matches only the whole item "a".
int32_t TTOLKSubChannelCache::SubTextSearchIndex(const std::string& sText, const std::string& sPrefix,
                                                 int32_t prevIndex, char chSep) {
    const std::vector<size_t> starts = ItemStarts(sText, chSep);
    const bool withSep = !sPrefix.empty() && sPrefix[0] == chSep;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (static_cast<int64_t>(i) <= prevIndex) continue;
        const size_t at = withSep ? starts[i] : starts[i] + 1;
        if (sText.compare(at, sPrefix.size(), sPrefix) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

std::string TTOLKSubChannelCache::SubTextSet(const std::string& sText, const std::string& sSubText, int32_t nIndex,
                                             char chSep) {
    std::string sub = sSubText;
    // One separator is stripped from each end, as the code below adds its own; separators inside
    // stay and split the text into several items.
    if (!sub.empty() && sub.front() == chSep) sub.erase(0, 1);
    if (!sub.empty() && sub.back() == chSep) sub.pop_back();

    std::string result;
    int32_t count = 0;
    size_t lastSep = std::string::npos;
    if (!sText.empty() && sText[0] == chSep) {
        lastSep = 0;
        for (size_t i = 1; i < sText.size(); ++i) {
            if (sText[i] != chSep) continue;
            result += chSep;
            result += count == nIndex ? sub : sText.substr(lastSep + 1, i - lastSep - 1);
            ++count;
            lastSep = i;
        }
    }
    // Closes the last copied item, or opens the list when there was none.
    if (result.empty() && count == 0) result = std::string(1, chSep);
    else result += chSep;
    if (nIndex < 0) nIndex = count;
    // Empty items fill the gap up to the index: setting "x" at 3 in ";a;" gives ";a;;;x;".
    while (count < nIndex) {
        result += chSep;
        ++count;
    }
    if (count == nIndex) {
        result += sub;
        result += chSep;
    }
    // Whatever stands behind the last separator is kept (up to 100 characters).
    const size_t tailFrom = lastSep == std::string::npos ? sText.size() : lastSep + 1;
    if (lastSep != std::string::npos) result += sText.substr(tailFrom, 100);
    return result;
}
