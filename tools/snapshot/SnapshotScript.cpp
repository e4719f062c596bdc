/*
 * Turns the lines of a snapshot script into steps. parse walks the lines, skips blank and #-led
 * ones, and hands each other line to parseStep. parseStep splits the line into
 * whitespace-separated words and matches the first word, and the count of the rest, against each
 * step form. The helpers in the anonymous namespace check single words: a number, an X,Y point, a
 * duration and a capture name. Parsing stops at the first bad line and then returns no steps at
 * all.
 */
#include "tools/snapshot/SnapshotScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

std::vector<std::string> words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Accepts a word only when from_chars reads all of it as a finite double: "1.5" gives 1.5, while
// "1.5s", "+1" and "inf" give nothing.
std::optional<double> number(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Splits at the first comma, so "30,40" gives (30, 40), but "30,40,5" fails because "40,5" is not
// a number.
std::optional<gfx::Point> point(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    auto x = number(text.substr(0, comma)), y = number(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return gfx::Point{*x, *y};
}

// Allows 0 to 3600 seconds inclusive; a negative or larger value fails the step.
std::optional<double> duration(std::string_view text) {
    auto value = number(text);
    if (!value || *value < 0 || *value > 3600)
        return std::nullopt;
    return value;
}

// A name of 1 to 100 characters, each a letter, digit, '-', '_' or '.', not starting with '.':
// "home-2.x" passes, while "../a" and "a/b" do not.
bool safeName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.size() > 100)
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    }
    return true;
}

} // namespace

std::optional<SnapshotStep> SnapshotScript::parseStep(std::string_view line, std::string& error) {
    auto w = words(line);
    SnapshotStep step;
    const std::string verb = w.empty() ? "" : w[0];
    auto arguments = w.size() - (w.empty() ? 0 : 1);
    if (verb == "tap" && arguments == 1) {
        // A lone "#" is not an identifier, so it falls through to the point check, which fails.
        if (w[1].size() > 1 && w[1][0] == '#') {
            step.kind = SnapshotStep::Kind::TapView;
            step.text = w[1].substr(1);
            return step;
        }
        if (auto p = point(w[1])) {
            step.kind = SnapshotStep::Kind::TapPoint;
            step.from = *p;
            return step;
        }
    } else if (verb == "drag" && (arguments == 2 || arguments == 3)) {
        auto from = point(w[1]), to = point(w[2]);
        // Without a third word the drag lasts 0.3 seconds.
        auto seconds = arguments == 3 ? duration(w[3]) : std::optional<double>(0.3);
        if (from && to && seconds) {
            step.kind = SnapshotStep::Kind::Drag;
            step.from = *from;
            step.to = *to;
            step.seconds = *seconds;
            return step;
        }
    } else if (verb == "wait" && arguments == 1) {
        if (auto seconds = duration(w[1])) {
            step.kind = SnapshotStep::Kind::Wait;
            step.seconds = *seconds;
            return step;
        }
    } else if ((verb == "background" || verb == "foreground") && arguments == 0) {
        step.kind = verb == "background" ? SnapshotStep::Kind::Background : SnapshotStep::Kind::Foreground;
        return step;
    } else if ((verb == "open" || verb == "show") && arguments == 1) {
        step.kind = verb == "open" ? SnapshotStep::Kind::OpenURL : SnapshotStep::Kind::Show;
        step.text = w[1];
        return step;
    } else if (verb == "capture" && arguments == 1 && safeName(w[1])) {
        step.kind = SnapshotStep::Kind::Capture;
        step.text = w[1];
        return step;
    }
    // Any verb, argument count or argument that matches no form ends here, with the whole line
    // quoted.
    error = "not a step: \"" + std::string(line) + "\"";
    return std::nullopt;
}

std::optional<std::vector<SnapshotStep>> SnapshotScript::parse(const std::vector<std::string>& lines,
                                                               std::string_view where, std::string& error) {
    std::vector<SnapshotStep> steps;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto w = words(lines[i]);
        // Every line is counted, skipped ones included, so the number in the message is the line's
        // place in the file.
        if (w.empty() || w[0][0] == '#')
            continue;
        auto step = parseStep(lines[i], error);
        if (!step) {
            error = std::string(where) + " " + std::to_string(i + 1) + ": " + error;
            return std::nullopt;
        }
        steps.push_back(std::move(*step));
    }
    return steps;
}
