/*
 * Links and unlinks texts in a ring closed by the sentinel, so an empty list and both ends need no
 * special case.
 */
#include "engine/ui/floating_text.h"

// The node must not be in a list already, as its links are overwritten.
void FloatingTextList::PushBack(FloatingText* node) {
    if (node == nullptr) return;
    node->next = &sentinel_;
    node->prev = sentinel_.prev;
    sentinel_.prev->next = node;
    sentinel_.prev = node;
    ++count_;
}

void FloatingTextList::Unlink(FloatingText* node) {
    // Null links mark a node outside any list, so a second Unlink leaves count_ alone.
    if (node == nullptr || node->next == nullptr || node->prev == nullptr) return;
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
    --count_;
}

void FloatingTextList::Clear() {
    while (count_ != 0) {
        FloatingText* node = First();
        Unlink(node);
        delete node;
    }
}
