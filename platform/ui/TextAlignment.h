#pragma once

namespace ui {

// Natural follows the writing direction of the text (left for the texts this system shows).
enum class TextAlignment { Natural, Left, Center, Right };

} // namespace ui
