// Intrusive doubly linked lists of the game world: the objects carry their own links
// ({next, prev} members of the node type), so an object is in at most one list at a time and
// moves between lists without being copied. A list that owns its elements deletes them with
// DeleteAll, through their virtual destructors.
#pragma once

#include "engine/util/types.h"

template <class Node>
class ObjectList {
public:
    ObjectList() = default;
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    Node* First() const { return first_; }
    Node* Last() const { return last_; }
    u32 Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // Links the node behind the last one.
    void Append(Node* node) {
        node->next = nullptr;
        node->prev = last_;
        if (last_)
            last_->next = node;
        else
            first_ = node;
        last_ = node;
        ++count_;
    }

    // Takes the node out; nothing is freed. The node must be in this list.
    void Unlink(Node* node) {
        if (node->prev)
            node->prev->next = node->next;
        else
            first_ = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            last_ = node->prev;
        node->next = node->prev = nullptr;
        --count_;
    }

    bool Contains(const Node* node) const {
        for (const Node* n = first_; n; n = n->next)
            if (n == node) return true;
        return false;
    }

    // Position of the node counted from the first (0-based); Count() when it is not linked here.
    u32 IndexOf(const Node* node) const {
        u32 i = 0;
        for (const Node* n = first_; n; n = n->next, ++i)
            if (n == node) return i;
        return count_;
    }

    // Unlinks and deletes every element, the first first.
    void DeleteAll() {
        while (first_) {
            Node* node = first_;
            Unlink(node);
            delete node;
        }
    }

private:
    Node* first_ = nullptr;
    Node* last_ = nullptr;
    u32 count_ = 0;
};

// A list whose elements are all of one class derived from the node type.
template <class T, class Node>
class TypedObjectList : public ObjectList<Node> {
public:
    class Iterator {
    public:
        explicit Iterator(Node* node) : node_(node) {}
        T* operator*() const { return static_cast<T*>(node_); }
        Iterator& operator++() {
            node_ = node_->next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return node_ != other.node_; }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }

    private:
        Node* node_;
    };

    T* First() const { return static_cast<T*>(ObjectList<Node>::First()); }
    T* Last() const { return static_cast<T*>(ObjectList<Node>::Last()); }
    static T* Next(const T* element) { return static_cast<T*>(element->next); }
    static T* Prev(const T* element) { return static_cast<T*>(element->prev); }
    // The element at a position counted from the first; null when out of range.
    T* At(i32 index) const {
        if (index < 0) return nullptr;
        for (T* element : *this)
            if (index-- == 0) return element;
        return nullptr;
    }
    Iterator begin() const { return Iterator(ObjectList<Node>::First()); }
    Iterator end() const { return Iterator(nullptr); }
};
