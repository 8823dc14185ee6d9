#include "engine/util/ansi_string.h"

#include <cstring>

namespace {
const char kEmpty[1] = {0};
u32 RoundCapacity(u32 n) { return (n + 17) & ~15u; }
}  // namespace

const char* AnsiString::EmptyBuffer() { return kEmpty; }

AnsiString::AnsiString() : chars_(const_cast<char*>(kEmpty)), capacity_(0), length_(0) {}

AnsiString::AnsiString(const char* text) : AnsiString() {
    if (text) Assign(text, static_cast<u32>(std::strlen(text)));
}

AnsiString::AnsiString(const AnsiString& other) : AnsiString() { Assign(other.chars_, other.length_); }

AnsiString::AnsiString(AnsiString&& other) noexcept
    : chars_(other.chars_), capacity_(other.capacity_), length_(other.length_) {
    other.chars_ = const_cast<char*>(kEmpty);
    other.capacity_ = other.length_ = 0;
}

AnsiString::~AnsiString() {
    if (chars_ != kEmpty) delete[] chars_;
}

AnsiString& AnsiString::operator=(const AnsiString& other) {
    if (this != &other) Assign(other.chars_, other.length_);
    return *this;
}

AnsiString& AnsiString::operator=(AnsiString&& other) noexcept {
    if (this != &other) {
        if (chars_ != kEmpty) delete[] chars_;
        chars_ = other.chars_;
        capacity_ = other.capacity_;
        length_ = other.length_;
        other.chars_ = const_cast<char*>(kEmpty);
        other.capacity_ = other.length_ = 0;
    }
    return *this;
}

void AnsiString::SetCapacity(u32 n) {
    if (n > kMaxLength) n = kMaxLength;
    if (n == 0) {
        if (chars_ != kEmpty) delete[] chars_;
        chars_ = const_cast<char*>(kEmpty);
        capacity_ = length_ = 0;
        return;
    }
    const u32 c = RoundCapacity(n);
    if (c == capacity_) return;
    char* fresh = new char[c];
    u32 keep = 0;
    if (chars_ != kEmpty) {
        keep = length_ < n ? length_ : n;
        std::memcpy(fresh, chars_, keep);
        delete[] chars_;
    }
    fresh[keep] = 0;
    chars_ = fresh;
    capacity_ = c;
    length_ = keep;
}

void AnsiString::Assign(const char* text, u32 n) {
    if (!text || n == 0) {
        SetCapacity(0);
        return;
    }
    if (n > kMaxLength) n = kMaxLength;
    const u32 c = RoundCapacity(n);
    if (c == capacity_) {
        std::memmove(chars_, text, n);
    } else {
        char* fresh = new char[c];
        std::memcpy(fresh, text, n);
        if (chars_ != kEmpty) delete[] chars_;
        chars_ = fresh;
        capacity_ = c;
    }
    length_ = n;
    chars_[n] = 0;
}

void AnsiString::Truncate(u32 n) {
    if (n == 0) {
        SetCapacity(0);
    } else if (n <= length_) {
        length_ = n;
        chars_[n] = 0;
    } else {
        SetCapacity(n);  // room only: SetCapacity keeps every character
    }
}

void AnsiString::Erase(u32 position, u32 n) {
    if (n == 0 || position >= length_) return;
    const u32 rest = length_ - position;
    if (n > rest) n = rest;
    std::memmove(chars_ + position, chars_ + position + n, rest - n + 1);  // terminator included
    length_ -= n;
}
