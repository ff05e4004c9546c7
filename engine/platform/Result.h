// Outcome of an operation that can fail because of the environment (files, SQLite, HTTP) or bad
// data.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/platform/Assert.h"

namespace engine {

// A type of its own, so that a Result<std::string> can tell a failure message from a string value.
struct Error {
    std::string message;
};

// Success means exactly that value_ is engaged. Check ok() before value(), which asserts it.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

    T& value() & {
        PEL_ASSERT(ok(), "Result::value on an error");
        return *value_;
    }
    const T& value() const& {
        PEL_ASSERT(ok(), "Result::value on an error");
        return *value_;
    }
    // Chosen for a temporary or a moved Result, so the value can be moved out. Afterwards ok() is
    // still true, because the optional stays engaged around the moved-from value.
    T&& value() && {
        PEL_ASSERT(ok(), "Result::value on an error");
        return std::move(*value_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }

private:
    std::optional<T> value_;
    std::string error_;
};

// Result of an operation that returns nothing on success.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : failed_(true), error_(std::move(error.message)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    // Kept apart from the message, so an Error with an empty message still counts as a failure.
    bool failed_ = false;
    std::string error_;
};

inline Result<void> Ok() {
    return {};
}

}  // namespace engine
