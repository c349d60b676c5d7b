/*
 * Declares a list entry that owns its successor, and an owning wrapper that adds a one-entry
 * search memory and access to separated items inside an entry's text. Callers can run the static
 * list operations on a head of their own or let the wrapper hold the head. Entry pointers handed
 * out stay owned by the list and dangle once their entry is deleted or the list replaced.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/model/eio_class.h"

// One keyed entry (code, value, text); the class operations work on a code-ordered
// singly linked list given by its head. Codes are unique and strictly ascending.
class TTOLKSubChannel : public TEIOClass {
public:
    using Head = std::unique_ptr<TTOLKSubChannel>;

    TTOLKSubChannel() = default;
    ~TTOLKSubChannel() override;

    TTOLKSubChannel* Next() const { return Dalsi.get(); }
    int32_t Value() const { return ObjType; }
    const std::string& Text() const { return Popis; }

    static void Clear(Head& FirstSubCh);
    static int32_t SetValue(Head& FirstSubCh, int32_t aCode, int32_t aObjType, const std::string& aPopis);
    static int32_t Delete(Head& FirstSubCh, int32_t aCode);
    static void DeleteRange(Head& FirstSubCh, int32_t aMinCode, int32_t aMaxCode);
    static void ChangeCode(Head& FirstSubCh, int32_t lastCode, int32_t newCode);
    static TTOLKSubChannel* Find(const Head& FirstSubCh, int32_t searchCode);
    static int32_t ReplaceAll(Head& FirstSubCh, const TTOLKSubChannel* FirstSource);

    // Owns the next entry and through it the whole rest of the list; resetting it frees them all.
    Head Dalsi;
    int32_t Code = 0;
    // The number that Value() returns and SetValue stores.
    int32_t ObjType = 0;
    std::string Popis;
};

// Owns one entry list, remembers the last search and reads entry texts as ";"-separated items.
class TTOLKSubChannelCache {
public:
    TTOLKSubChannelCache() = default;
    ~TTOLKSubChannelCache() { Clear(); }
    // To duplicate a list, pass the other cache's First() to ReplaceAll, which makes entries of
    // its own.
    TTOLKSubChannelCache(const TTOLKSubChannelCache&) = delete;
    TTOLKSubChannelCache& operator=(const TTOLKSubChannelCache&) = delete;

    void Clear();
    int32_t SetValue(int32_t aCode, int32_t aValue, const std::string& aText);
    int32_t Delete(int32_t aCode);
    void DeleteRange(int32_t aMinCode, int32_t aMaxCode);
    void ChangeCode(int32_t lastCode, int32_t newCode);
    // Not const, because it updates the remembered search; const callers have the NC getters.
    TTOLKSubChannel* Find(int32_t searchCode);
    bool CodeExists(int32_t searchCode, bool clearCache);
    int32_t GetValue(int32_t searchCode);
    int32_t GetValueDef(int32_t searchCode, int32_t defValue);
    std::string GetText(int32_t searchCode);
    int32_t GetValueDefNC(int32_t searchCode, int32_t defValue) const;
    std::string GetTextNC(int32_t searchCode) const;

    int32_t GetTextItemCount(int32_t searchCode);
    std::string GetTextItem(int32_t searchCode, int32_t nIndex, bool withSepChar);
    int32_t GetTextItemIndex(int32_t searchCode, const std::string& sPrefix, int32_t prevIndex);
    // A negative nIndex appends; one beyond the end pads with empty items.
    int32_t SetTextItem(int32_t searchCode, const std::string& sSubText, int32_t nIndex);

    static int32_t SubTextCount(const std::string& sText, char chSep = ';');
    static std::string SubTextGet(const std::string& sText, int32_t nIndex, bool withSepChar, char chSep = ';');
    static int32_t SubTextSearchIndex(const std::string& sText, const std::string& sPrefix, int32_t prevIndex,
                                      char chSep = ';');
    static std::string SubTextSet(const std::string& sText, const std::string& sSubText, int32_t nIndex,
                                  char chSep = ';');

    // Head of the owned list, for copying and walking.
    const TTOLKSubChannel* First() const { return F.get(); }
    // Replaces the list by a copy of another list.
    int32_t ReplaceAll(const TTOLKSubChannel* FirstSource);

private:
    // Must run before each change to F, or Find could return a freed entry or a miss that no
    // longer holds.
    void Forget() {
        cacheSCh = nullptr;
        cacheLastSearchCode = -1;
    }

    // Result of the search for cacheLastSearchCode, null if that code was not found; the two are
    // set together. It points into F and owns nothing.
    TTOLKSubChannel* cacheSCh = nullptr;
    int32_t cacheLastSearchCode = -1;
    TTOLKSubChannel::Head F;
};
