/*
 * Builds the text the share library's log lines show for an object: its readable dynamic class
 * name and its address, inside angle brackets.
 */
#include "share/ObjectDescription.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>

namespace ObjectDescription {

std::string className(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw mangled name when demangling fails. The free is needed because the
    // demangler allocates with malloc; freeing a null result does nothing.
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

std::string describe(const std::type_info& type, const void* address) {
    char pointer[32];
    std::snprintf(pointer, sizeof pointer, "%p", address);
    // Appended in place: GCC 12 misreads "<" + std::string as an overlapping copy at -O2.
    std::string text = "<";
    text += className(type);
    text += ": ";
    text += pointer;
    text += '>';
    return text;
}

} // namespace ObjectDescription
