// Sets one of an object's settings for the guard's lifetime, then puts back the value it found:
// tests switch the plain forms of what they compare with it.
#pragma once

template <typename T>
class SettingGuard {
public:
    SettingGuard(T& setting, T value) : setting_(setting), was_(setting) { setting = value; }
    ~SettingGuard() { setting_ = was_; }
    SettingGuard(const SettingGuard&) = delete;
    SettingGuard& operator=(const SettingGuard&) = delete;

private:
    T& setting_;
    T was_;
};
