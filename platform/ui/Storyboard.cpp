#include "platform/ui/Storyboard.h"

#include "platform/ui/ViewController.h"

namespace ui {

void Storyboard::registerScene(std::string identifier, Builder builder) {
    m_scenes.insert_or_assign(std::move(identifier), std::move(builder));
}

bool Storyboard::hasScene(std::string_view identifier) const {
    return m_scenes.find(identifier) != m_scenes.end();
}

std::shared_ptr<ViewController>
Storyboard::instantiateViewControllerWithIdentifier(std::string_view identifier) {
    auto it = m_scenes.find(identifier);
    if (it == m_scenes.end() || !it->second)
        return nullptr;
    // Copied: a builder may register scenes itself.
    Builder builder = it->second;
    auto controller = builder(*this);
    if (controller)
        controller->m_storyboard = weak_from_this().lock();
    return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    if (!m_initialScene)
        return nullptr;
    return instantiateViewControllerWithIdentifier(*m_initialScene);
}

} // namespace ui
