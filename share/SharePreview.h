#pragma once

#include "platform/core/Data.h"
#include "platform/core/URL.h"
#include "platform/core/Value.h"
#include "platform/gfx/Image.h"

#include <memory>
#include <string>
#include <variant>

// The preview of a news, audio or video share, passed untouched from the facade to the engine:
// nothing, image bytes, an image, a URL, a URL's text, or any other value (which engines ignore).
using SharePreview = std::variant<std::monostate, core::Data, std::shared_ptr<gfx::Image>, core::URL,
                                  std::string, core::Value>;
