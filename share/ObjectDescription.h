#pragma once

#include "platform/core/Value.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

// How the share library's console lines show an object: "<ClassName: 0x...>" by its dynamic
// class, and a missing one as the platform's text for nothing.
namespace ObjectDescription {

// The readable name of a class ("WBWXEngine", "gfx::Image").
std::string className(const std::type_info& type);
std::string describe(const std::type_info& type, const void* address);

template <class T> core::Value of(const T* object) {
    if (!object)
        return core::Value();
    if constexpr (std::is_polymorphic_v<T>)
        return core::Value(describe(typeid(*object), dynamic_cast<const void*>(object)));
    else
        return core::Value(describe(typeid(T), object));
}

template <class T> core::Value of(const std::shared_ptr<T>& object) {
    return of(static_cast<const T*>(object.get()));
}

} // namespace ObjectDescription
