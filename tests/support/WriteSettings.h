#pragma once

#include "platform/core/PropertyList.h"
#include "platform/core/Settings.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// Writes the bundle's Settings.plist and makes the next lookups read it.
inline void writeSettings(const TempDir& bundle, const core::Value::Dictionary& settings) {
    bundle.write("Settings.plist", *core::PropertyList::toXml(core::Value(settings)));
    core::Settings::reload();
}

} // namespace testing_support
