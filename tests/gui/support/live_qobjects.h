#pragma once
#include <QObject>
#include <QtGlobal>

#include <atomic>

// Qt's hook table for tools that follow object lifetimes (stable since Qt 5.4): entry 3 is
// called for every QObject made, entry 4 for every QObject destroyed.
extern quintptr Q_DECL_IMPORT qtHookData[];

// Counts the QObjects made and not destroyed while it lives: a dialog that leaves one behind
// (a chart nobody owns, a series or axis taken out of its chart, a text item) shows here
// even where LeakSanitizer finds the object still reachable or its allocation names only Qt.
class TLiveQObjects {
public:
    TLiveQObjects() {
        previousAdd_ = qtHookData[kAddQObject];
        previousRemove_ = qtHookData[kRemoveQObject];
        count_ = 0;
        qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&Added);
        qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&Removed);
    }
    ~TLiveQObjects() {
        qtHookData[kAddQObject] = previousAdd_;
        qtHookData[kRemoveQObject] = previousRemove_;
    }
    TLiveQObjects(const TLiveQObjects&) = delete;
    TLiveQObjects& operator=(const TLiveQObjects&) = delete;

    // Objects made since the counter started and still alive (negative: older ones went).
    static int Count() { return count_; }

private:
    static constexpr int kAddQObject = 3;
    static constexpr int kRemoveQObject = 4;
    using Hook = void (*)(QObject*);

    static void Added(QObject* object) {
        ++count_;
        if (previousAdd_) reinterpret_cast<Hook>(previousAdd_)(object);
    }
    static void Removed(QObject* object) {
        --count_;
        if (previousRemove_) reinterpret_cast<Hook>(previousRemove_)(object);
    }

    static inline std::atomic<int> count_{0};
    static inline quintptr previousAdd_ = 0;
    static inline quintptr previousRemove_ = 0;
};
