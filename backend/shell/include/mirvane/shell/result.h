/*
 * Carries either a value or an error through return values instead of exceptions. The general
 * Result keeps both cases in one variant, while the void form keeps a flag and a text. Callers
 * test ok() first: on the general form, reading the wrong side throws std::bad_variant_access.
 */
#pragma once

// Expected failures travel as values: a result holds its value or an error text.

#include <string>
#include <utility>
#include <variant>

namespace mirvane::shell {

struct Error {
    std::string text;
};

template <typename T>
class Result {
public:
    // Both constructors are implicit, so a function can return a plain value or an Error directly.
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(m_state); }
    const T& value() const { return std::get<T>(m_state); }
    const std::string& error() const { return std::get<Error>(m_state).text; }

private:
    std::variant<T, Error> m_state;
};

struct Unit {};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error.text)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }

private:
    std::string m_error;
    // Kept apart from the text, so an Error with an empty text still counts as a failure.
    bool m_failed = false;
};

}  // namespace mirvane::shell
