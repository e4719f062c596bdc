#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class ViewController;

// The scenes of an app by identifier: each scene's builder makes its controller (and gives it the
// loader of its views and outlets, see ViewController::setViewLoader); one scene is the initial
// one, whose controller becomes the window's root. Every instantiation makes a new controller,
// which remembers the storyboard it came from.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    using Builder = std::function<std::shared_ptr<ViewController>(Storyboard& storyboard)>;

    Storyboard() = default;
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;

    // A later registration under the same identifier replaces the earlier one.
    void registerScene(std::string identifier, Builder builder);
    bool hasScene(std::string_view identifier) const;
    void setInitialScene(std::string identifier) { m_initialScene = std::move(identifier); }
    const std::optional<std::string>& initialScene() const { return m_initialScene; }

    // None for an identifier without a scene, or a builder that made nothing.
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(std::string_view identifier);
    std::shared_ptr<ViewController> instantiateInitialViewController();

private:
    std::map<std::string, Builder, std::less<>> m_scenes;
    std::optional<std::string> m_initialScene;
};

} // namespace ui
