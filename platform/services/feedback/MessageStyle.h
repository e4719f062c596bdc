#pragma once

namespace feedback {

// The answers that shape the messages screen. The numbers are fixed: hosts store and answer them
// as numbers.

// Who wrote a message: the other side (drawn on the left) or the user (drawn on the right).
enum class MessageKind { Incoming = 0, Outgoing = 1 };

// How a bubble looks: rounded, or flat (plain colour, nearly square corners).
enum class BubbleStyle { Rounded = 0, Flat = 3 };

// What a bubble holds: the row's text, or the row's media image (a picture, or a voice message's
// image).
enum class MediaKind { Text = 0, Picture = 1, Voice = 2 };

// Which rows carry a time stamp above their bubble: every row, rows 0, 2, 4, ... or rows 0, 3, 6, ...
enum class TimestampPolicy { EveryRow = 0, EverySecondRow = 1, EveryThirdRow = 2 };

// Whether rows carry their writer's avatar beside the bubble.
enum class AvatarPolicy { None = 0, EveryRow = 1 };

// Avatars are 30 points across, cut to a circle or left square.
enum class AvatarStyle { Circle = 0, Square = 1 };

// The input bar: a framed text field on a grey bar, or a flat one (no frame, white field).
enum class InputBarStyle { Framed = 0, Flat = 1 };

// What finishing a send does to the input field besides reloading and scrolling to the end.
enum class InputAfterSend { Clear, Keep };

} // namespace feedback
