/*
 * Keeps a terminated 8-bit string by handing its three fields to the shared buffer code through
 * Buffer(). Only cutting and erasing work on the characters directly.
 */
#include "engine/util/ansi_string.h"

#include <cstring>

namespace {
// Shared by empty strings, so nothing may write through chars_ while it points here.
const char kEmpty[1] = {0};
}  // namespace

const char* AnsiString::EmptyBuffer() { return kEmpty; }

AnsiString::AnsiString() : chars_(const_cast<char*>(kEmpty)), capacity_(0), length_(0) {}

AnsiString::AnsiString(const char* text) : AnsiString() {
    // Delegation has already set up the empty state, so null text simply stays empty.
    if (text) Assign(text, static_cast<u32>(std::strlen(text)));
}

AnsiString::AnsiString(const AnsiString& other) : AnsiString() { Assign(other.chars_, other.length_); }

AnsiString::AnsiString(AnsiString&& other) noexcept : AnsiString() { Buffer().Take(other.Buffer()); }

AnsiString::~AnsiString() { Buffer().Release(); }

AnsiString& AnsiString::operator=(const AnsiString& other) {
    if (this != &other) Assign(other.chars_, other.length_);
    return *this;
}

AnsiString& AnsiString::operator=(AnsiString&& other) noexcept {
    Buffer().Take(other.Buffer());
    return *this;
}

void AnsiString::SetCapacity(u32 n) { Buffer().SetCapacity(n); }

void AnsiString::Assign(const char* text, u32 n) { Buffer().Assign(text, n); }

void AnsiString::Truncate(u32 n) {
    if (n == 0) {
        SetCapacity(0);
    } else if (n <= length_) {
        // Here length_ is at least 1, so the terminator never lands in the shared empty buffer.
        length_ = n;
        chars_[n] = 0;
    } else {
        SetCapacity(n);  // room only: SetCapacity keeps every character
    }
}

void AnsiString::Erase(u32 position, u32 n) {
    if (n == 0 || position >= length_) return;
    const u32 rest = length_ - position;
    // Comparing with the rest avoids position + n, which could wrap.
    if (n > rest) n = rest;
    // Erasing 2 at position 1 of "abcdef" moves 4 bytes and leaves "adef".
    std::memmove(chars_ + position, chars_ + position + n, rest - n + 1);  // terminator included
    length_ -= n;
}
