#pragma once

#include "platform/core/Data.h"
#include "tests/fixtures/TempDir.h"

#include <string>

// A file of the app's real resources folder.
core::Data appResource(const std::string& relative);
// The share panel's button images at every scale and the strings, copied into a test bundle.
void copySharePanelResources(testing_support::TempDir& bundle);
