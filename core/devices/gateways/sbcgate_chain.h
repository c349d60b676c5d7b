#pragma once
#include <cstdint>
#include <memory>
#include <utility>

// The single-board gateway's lists (data points, channels, sitemap nodes) are doubly linked
// chains in which every node owns the next one, so node addresses stay valid while other
// objects point at them. No chain grows past kSbcgateWalkLimit nodes: every walk is bounded
// by that number and so always sees the whole chain.
inline constexpr int32_t kSbcgateWalkLimit = 10000;

template <typename Node>
class TSbcgateChain;
template <typename Node>
class TSbcgateList;

// Links of one node; Node derives from TSbcgateLinks<Node>.
template <typename Node>
class TSbcgateLinks {
public:
    TSbcgateLinks(const TSbcgateLinks&) = delete;
    TSbcgateLinks& operator=(const TSbcgateLinks&) = delete;

    Node* Next() const { return next_.get(); }
    Node* Prev() const { return prev_; }

protected:
    TSbcgateLinks() = default;
    ~TSbcgateLinks() {
        // Frees the chain behind the node one node at a time, never by recursion.
        std::unique_ptr<Node> next = std::move(next_);
        while (next) next = std::move(static_cast<TSbcgateLinks&>(*next).next_);
    }

private:
    friend class TSbcgateChain<Node>;
    friend class TSbcgateList<Node>;
    std::unique_ptr<Node> next_;
    Node* prev_ = nullptr;
    const void* owner_ = nullptr;  // the TSbcgateList holding the node, if any
};

// Operations on runs of linked nodes ("blocks": first .. last, each owning the next).
template <typename Node>
class TSbcgateChain {
public:
    static TSbcgateLinks<Node>& L(Node& node) { return node; }
    static const TSbcgateLinks<Node>& L(const Node& node) { return node; }

    // The link through which `node` owns the node after it.
    static std::unique_ptr<Node>& NextLink(Node& node) { return L(node).next_; }

    // The link that owns `node`: its predecessor's, or `head` for a first node.
    static std::unique_ptr<Node>& HolderOf(Node& node, std::unique_ptr<Node>& head) {
        return L(node).prev_ ? L(*L(node).prev_).next_ : head;
    }

    // Takes the block that `holder` owns, up to and including `last`, out of its chain.
    static std::unique_ptr<Node> Cut(std::unique_ptr<Node>& holder, Node& last) {
        Node* prev = L(*holder).prev_;
        std::unique_ptr<Node> block = std::move(holder);
        holder = std::move(L(last).next_);
        if (holder) L(*holder).prev_ = prev;
        L(*block).prev_ = nullptr;
        return block;
    }

    // Links the block (ending at `last`) in where `holder` is, right after `prev` (nullptr
    // when `holder` is the head).
    static void Splice(std::unique_ptr<Node>& holder, Node* prev, std::unique_ptr<Node> block, Node& last) {
        L(last).next_ = std::move(holder);
        if (L(last).next_) L(*L(last).next_).prev_ = &last;
        L(*block).prev_ = prev;
        holder = std::move(block);
    }

    // Links the block right after `after`, which is in a chain.
    static void SpliceAfter(Node& after, std::unique_ptr<Node> block, Node& last) {
        Splice(L(after).next_, &after, std::move(block), last);
    }
};

// A chain owned from its head, counting its nodes. A node knows the list it is in, so a
// node of another list is never unlinked from this one.
template <typename Node>
class TSbcgateList {
    using C = TSbcgateChain<Node>;

public:
    TSbcgateList() = default;
    TSbcgateList(const TSbcgateList&) = delete;
    TSbcgateList& operator=(const TSbcgateList&) = delete;
    ~TSbcgateList() { Clear(); }

    Node* First() const { return head_.get(); }
    Node* Last() const { return last_; }
    int32_t Count() const { return count_; }
    bool Full() const { return count_ >= kSbcgateWalkLimit; }
    bool Owns(const Node* node) const { return node && C::L(*node).owner_ == this; }

    // Links the node before `before` (a node of this list), at the end when `before` is
    // nullptr. Gives the node; nullptr when the list is full (the node is freed).
    Node* LinkBefore(std::unique_ptr<Node> node, Node* before) {
        if (!node || Full() || (before && !Owns(before))) return nullptr;
        Node* const linked = node.get();
        C::L(*linked).owner_ = this;
        if (before) {
            C::Splice(C::HolderOf(*before, head_), C::L(*before).prev_, std::move(node), *linked);
        } else {
            std::unique_ptr<Node>& holder = last_ ? C::L(*last_).next_ : head_;
            C::Splice(holder, last_, std::move(node), *linked);
            last_ = linked;
        }
        ++count_;
        return linked;
    }

    // Unlinks the node; the caller gets it (nullptr when it is not in this list).
    std::unique_ptr<Node> Unlink(Node* node) {
        if (!Owns(node)) return nullptr;
        if (last_ == node) last_ = C::L(*node).prev_;
        std::unique_ptr<Node> owned = C::Cut(C::HolderOf(*node, head_), *node);
        C::L(*owned).owner_ = nullptr;
        --count_;
        return owned;
    }

    void Clear() {
        head_.reset();
        last_ = nullptr;
        count_ = 0;
    }

private:
    std::unique_ptr<Node> head_;
    Node* last_ = nullptr;
    int32_t count_ = 0;
};
