// What an aid reports when it leaves a frame alone: a short reason ("<aid>: <why>") that the
// window writes as a debug line. No reason means the aid did its work.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace aids {

using SkipReason = std::optional<std::string>;

// A value an aid worked out, or the reason it could not.
template <typename T> class Checked {
  public:
    Checked(T value) : content_(std::move(value)) {}
    static Checked skipped(std::string reason) { return Checked(Reason{std::move(reason)}); }

    explicit operator bool() const { return std::holds_alternative<T>(content_); }
    const T& operator*() const { return std::get<T>(content_); }
    const T* operator->() const { return &std::get<T>(content_); }
    SkipReason reason() const {
        if (const Reason* why = std::get_if<Reason>(&content_))
            return why->text;
        return std::nullopt;
    }

  private:
    struct Reason {
        std::string text;
    };
    explicit Checked(Reason reason) : content_(std::move(reason)) {}

    std::variant<T, Reason> content_;
};

} // namespace aids
