/*
 * Writes console lines through a replaceable sink and expands printf-like directives over Values.
 * The sink sits behind a mutex. write copies the sink out under the lock and calls it afterwards,
 * so a sink may itself log or swap sinks without deadlock.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace core {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

std::string numberText(const Value& v, char conversion) {
    if (conversion == 'f') {
        char buf[64];
        // The real is printed with %f, which gives 0.000000 when the argument holds no real.
        std::snprintf(buf, sizeof buf, "%f", v.asReal().value_or(0));
        return buf;
    }
    if (auto* s = v.asString())
        return *s;
    if (v.type() == Value::Type::Real && conversion != 'd' && conversion != 'i' && conversion != 'u')
        return v.description();
    if (auto i = v.asInteger()) {
        // The integer is reinterpreted as unsigned, so -1 prints 18446744073709551615.
        if (conversion == 'u')
            return std::to_string(static_cast<std::uint64_t>(*i));
        return std::to_string(*i);
    }
    return v.description();
}

} // namespace

void Log::write(const std::string& line) {
    Sink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    std::swap(currentSink(), sink);
    return sink;
}

std::string Log::format(std::string_view format, const std::vector<Value>& arguments) {
    std::string out;
    std::size_t next = 0;
    // A missing argument formats as a null Value; extra arguments are ignored.
    auto argument = [&]() -> Value { return next < arguments.size() ? arguments[next++] : Value(); };
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        std::size_t j = i + 1;
        if (format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        if (format[j] == '@') {
            out += argument().description();
            i = j;
            continue;
        }
        while (j < format.size() &&
               (format[j] == 'l' || format[j] == 'z' || format[j] == 'h' || format[j] == 'q'))
            ++j;
        // Length modifiers are skipped, so %lld and %zu act as %d and %u. An unknown conversion
        // such as %x copies the percent sign, and the loop then copies the rest as plain text
        // without taking an argument.
        if (j < format.size() && std::string_view("sdiuf").find(format[j]) != std::string_view::npos) {
            Value v = argument();
            out += format[j] == 's' ? (v.asString() ? *v.asString() : v.description())
                                    : numberText(v, format[j]);
            i = j;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace core
