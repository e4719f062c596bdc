#include "platform/core/Json.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace core {

namespace {

// Builds Values straight from nlohmann's event stream: no intermediate document, and the depth
// is checked as each container opens, so a hostile text stops at the limit.
class ValueBuilder {
public:
    using json = nlohmann::json;

    bool null() { return put(Value()); }
    bool boolean(bool b) { return put(Value(b)); }
    bool number_integer(json::number_integer_t i) { return put(Value(static_cast<long long>(i))); }
    // Non-negative integers arrive here. Those above INT64_MAX, such as 18446744073709551615,
    // become reals because they do not fit a long long.
    bool number_unsigned(json::number_unsigned_t u) {
        if (u > static_cast<json::number_unsigned_t>(INT64_MAX))
            return put(Value(static_cast<double>(u)));
        return put(Value(static_cast<long long>(u)));
    }
    bool number_float(json::number_float_t d, const std::string&) { return put(Value(d)); }
    bool string(std::string& s) { return put(Value(std::move(s))); }
    bool binary(json::binary_t&) {
        m_error = "binary values are not JSON";
        return false;
    }
    bool start_object(std::size_t) { return open(Value(Value::Dictionary{})); }
    // The key waits in the innermost container's slot until put stores the value that follows it.
    bool key(std::string& k) {
        m_keys.back() = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Value(Value::Array{})); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        m_error = e.what();
        return false;
    }

    std::optional<Value>& result() { return m_result; }
    const std::string& error() const { return m_error; }

private:
    bool open(Value container) {
        if (m_stack.empty() && m_result) {
            m_error = "more than one value";
            return false;
        }
        // The check runs before pushing, so 512 containers may be open at once and the 513th is
        // refused.
        if (m_stack.size() >= Json::maxDepth) {
            m_error = "nesting too deep";
            return false;
        }
        m_stack.push_back(std::move(container));
        m_keys.emplace_back();
        return true;
    }

    // Closing the outermost container makes it the result; any other container is put into its
    // parent like a scalar.
    bool close() {
        Value done = std::move(m_stack.back());
        m_stack.pop_back();
        m_keys.pop_back();
        if (m_stack.empty()) {
            m_result = std::move(done);
            return true;
        }
        return put(std::move(done));
    }

    bool put(Value v) {
        // A scalar with no open container reaches this branch, which is how a bare top-level
        // scalar is refused.
        if (m_stack.empty()) {
            m_error = "the top level must be an object or an array";
            return false;
        }
        Value& top = m_stack.back();
        if (auto* array = top.asArray())
            array->push_back(std::move(v));
        else
            (*top.asDictionary())[m_keys.back()] = std::move(v); // a repeated key keeps the last value
        return true;
    }

    // Containers still open, innermost last; the keys waiting for their values beside them.
    std::vector<Value> m_stack;
    std::vector<std::string> m_keys;
    std::optional<Value> m_result;
    std::string m_error;
};

// The nlohmann document of a value; false when it is nested too deep.
bool toDocument(const Value& value, nlohmann::json& out, std::size_t depth) {
    using json = nlohmann::json;
    switch (value.type()) {
    case Value::Type::Null:
    case Value::Type::Data:
    case Value::Type::Date:
        out = nullptr;
        return true;
    case Value::Type::Bool:
        out = *value.asBool();
        return true;
    case Value::Type::Integer:
        out = *value.asInteger();
        return true;
    case Value::Type::Real:
        // nlohmann writes a number that is not finite as null too.
        out = *value.asReal();
        return true;
    case Value::Type::String:
        out = *value.asString();
        return true;
    case Value::Type::Array:
        // This is the same rule as parsing: containers at depths 0 through 511 are written, and
        // one deeper fails the whole write.
        if (depth >= Json::maxDepth)
            return false;
        out = json::array();
        for (auto& item : *value.asArray()) {
            json element;
            if (!toDocument(item, element, depth + 1))
                return false;
            out.push_back(std::move(element));
        }
        return true;
    case Value::Type::Dictionary:
        if (depth >= Json::maxDepth)
            return false;
        out = json::object();
        for (auto& [key, item] : *value.asDictionary()) {
            // Converting straight into out[key] builds each member in place instead of building it
            // apart and moving it in.
            if (!toDocument(item, out[key], depth + 1))
                return false;
        }
        return true;
    }
    // This is reached only for a type outside the listed cases.
    return false;
}

} // namespace

std::optional<std::string> Json::write(const Value& value) {
    nlohmann::json document;
    if (!toDocument(value, document, 0))
        return std::nullopt;
    // The output is compact (indent -1) and keeps non-ASCII as UTF-8 (ensure_ascii false); invalid
    // bytes are replaced.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Value> Json::parse(std::string_view text, std::string* error) {
    ValueBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // sax_parse reports through parse_error; this only guards against allocation failures.
        if (error)
            *error = e.what();
        return std::nullopt;
    }
    // Any refusal by a handler makes sax_parse answer false. The handler's message goes out, or a
    // generic one when the handler set none.
    if (!ok || !builder.result()) {
        if (error)
            *error = builder.error().empty() ? "not a JSON text" : builder.error();
        return std::nullopt;
    }
    return std::move(builder.result());
}

} // namespace core
