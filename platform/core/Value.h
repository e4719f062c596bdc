#pragma once

#include "platform/core/Data.h"
#include "platform/core/Date.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

// One value of the kinds a property list or a JSON text can hold. Dictionaries, arrays, numbers,
// dates and data travel through the system as this one type.
class Value {
public:
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value, std::less<>>;
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_storage(b) {}
    Value(int i) : m_storage(std::int64_t{i}) {}
    Value(long i) : m_storage(std::int64_t{i}) {}
    Value(long long i) : m_storage(std::int64_t{i}) {}
    Value(unsigned i) : m_storage(std::int64_t{i}) {}
    Value(unsigned long i) : m_storage(static_cast<std::int64_t>(i)) {}
    Value(unsigned long long i) : m_storage(static_cast<std::int64_t>(i)) {}
    Value(double d) : m_storage(d) {}
    Value(const char* s) : m_storage(std::string(s)) {}
    Value(std::string_view s) : m_storage(std::string(s)) {}
    Value(std::string s) : m_storage(std::move(s)) {}
    Value(core::Data d) : m_storage(std::move(d)) {}
    Value(core::Date d) : m_storage(d) {}
    Value(Array a) : m_storage(std::move(a)) {}
    Value(Dictionary d) : m_storage(std::move(d)) {}

    Type type() const { return static_cast<Type>(m_storage.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real || type() == Type::Bool; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Typed access: a null pointer (or no value) when the value is of another kind.
    const std::string* asString() const { return std::get_if<std::string>(&m_storage); }
    const core::Data* asData() const { return std::get_if<core::Data>(&m_storage); }
    const core::Date* asDate() const { return std::get_if<core::Date>(&m_storage); }
    const Array* asArray() const { return std::get_if<Array>(&m_storage); }
    Array* asArray() { return std::get_if<Array>(&m_storage); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&m_storage); }
    Dictionary* asDictionary() { return std::get_if<Dictionary>(&m_storage); }
    std::optional<bool> asBool() const;
    // Numbers (integer, real or bool) as an integer, reals truncated.
    std::optional<std::int64_t> asInteger() const;
    std::optional<double> asReal() const;

    // Dictionary lookup; null when this is not a dictionary or has no such key.
    const Value* find(std::string_view key) const;

    // The text a "%@" log line shows: strings as they are at the top level, collections in the
    // platform's nested "{ key = value; }" / "( a, b )" form.
    std::string description() const;

    bool operator==(const Value& other) const = default;

private:
    void describe(std::string& out, int indent, bool nested) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, core::Data, core::Date, Array,
                 Dictionary>
        m_storage;
};

} // namespace core
