#pragma once

#include "platform/gfx/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One step of a snapshot script.
struct SnapshotStep {
    enum class Kind { TapPoint, TapView, Drag, Wait, Background, Foreground, OpenURL, Show, Capture };

    Kind kind = Kind::Wait;
    gfx::Point from;
    gfx::Point to;
    double seconds = 0;
    // The accessibility identifier, URL, scene or capture name.
    std::string text;
};

// The steps the snapshot tool follows, one per line of a script file or per command-line
// argument:
//   tap X,Y             a finger down and up at a point of the window (points)
//   tap #IDENTIFIER     the same at the centre of the topmost shown view with that
//                       accessibility identifier
//   drag X,Y X,Y [S]    a finger from one point to the other over S seconds (0.3 by default)
//   wait S              lets S seconds of the virtual clock pass
//   background          the app goes to the background
//   foreground          and comes back
//   open URL            the app is handed the URL from outside (a chat app returning)
//   show SCENE          pushes the storyboard scene (presents it when the root navigates not)
//   capture NAME        writes the window as NAME.png
// Blank lines and lines beginning with # are skipped. A capture name is made of letters, digits,
// '-', '_' and '.' (not starting with '.'), so it names a file in the output folder and nothing else.
class SnapshotScript {
public:
    // The steps, or none with a message naming the first line that is not one ("<where> <n>",
    // where says what the lines are: "script.txt line", "argument").
    static std::optional<std::vector<SnapshotStep>> parse(const std::vector<std::string>& lines,
                                                          std::string_view where, std::string& error);
    static std::optional<SnapshotStep> parseStep(std::string_view line, std::string& error);
};
