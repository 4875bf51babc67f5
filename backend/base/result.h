#pragma once

// Expected failures travel as values: a result holds either its value or the
// display text of what went wrong. Nothing is thrown across the command bridge.

#include <string>
#include <utility>
#include <variant>

namespace mirvane {

struct Error {
    std::string text;
};

inline Error error(std::string text) { return Error{std::move(text)}; }

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Error failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const std::string& error_text() const { return std::get<1>(m_state).text; }
    Error take_error() && { return std::get<1>(std::move(m_state)); }

private:
    std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error failure) : m_failure(std::move(failure)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error_text() const { return m_failure.text; }
    Error take_error() && { return std::move(m_failure); }

private:
    Error m_failure;
    bool m_failed = false;
};

}  // namespace mirvane

// Declares `name` as the result of the expression; when that failed, returns
// its error from the enclosing function (whose result may hold another type).
#define MIRVANE_TRY(name, expression) \
    auto name = (expression);         \
    if (!name)                        \
        return std::move(name).take_error()
