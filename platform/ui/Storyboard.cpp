/*
 * Keeps scene builders and per-scene cell prototypes in maps keyed by identifier, and makes
 * controllers from them. Instantiation runs the scene's builder and links the controller back to
 * this storyboard. When the scene has prototypes and the controller has a view loader, it wraps
 * that loader so that the views it makes get the prototypes before they are returned. Prototypes
 * must be registered before instantiation to reach a controller.
 */
#include "platform/ui/Storyboard.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

void Storyboard::registerScene(std::string identifier, Builder builder) {
    m_scenes.insert_or_assign(std::move(identifier), std::move(builder));
}

void Storyboard::registerCellPrototype(std::string sceneIdentifier, std::string reuseIdentifier,
                                       CellPrototype prototype) {
    // operator[] makes an empty prototype set for a scene named for the first time, so prototypes
    // may be registered before their scene.
    m_prototypes[std::move(sceneIdentifier)].collectionCells.insert_or_assign(std::move(reuseIdentifier),
                                                                              std::move(prototype));
}

void Storyboard::registerCellPrototype(std::string sceneIdentifier, std::string reuseIdentifier,
                                       TableCellPrototype prototype) {
    m_prototypes[std::move(sceneIdentifier)].tableCells.insert_or_assign(std::move(reuseIdentifier),
                                                                         std::move(prototype));
}

// Recurses through every subview, so collection and table views nested at any depth get the
// prototypes.
void Storyboard::registerPrototypes(View& view, const Prototypes& prototypes) {
    if (auto* collectionView = dynamic_cast<CollectionView*>(&view)) {
        for (auto& [reuseIdentifier, prototype] : prototypes.collectionCells)
            collectionView->registerCellFactory(reuseIdentifier, prototype);
    }
    if (auto* tableView = dynamic_cast<TableView*>(&view)) {
        for (auto& [reuseIdentifier, prototype] : prototypes.tableCells)
            tableView->registerCellFactory(reuseIdentifier, prototype);
    }
    auto subviews = view.subviews();
    for (auto& subview : subviews)
        registerPrototypes(*subview, prototypes);
}

bool Storyboard::hasScene(std::string_view identifier) const {
    return m_scenes.find(identifier) != m_scenes.end();
}

std::shared_ptr<ViewController>
Storyboard::instantiateViewControllerWithIdentifier(std::string_view identifier) {
    auto it = m_scenes.find(identifier);
    // A scene registered with an empty builder counts as no scene.
    if (it == m_scenes.end() || !it->second)
        return nullptr;
    // Copied: a builder may register scenes itself.
    Builder builder = it->second;
    auto controller = builder(*this);
    if (!controller)
        return nullptr;
    // Without an owning shared_ptr, weak_from_this is empty and the controller gets a null
    // storyboard.
    controller->m_storyboard = weak_from_this().lock();
    auto prototypes = m_prototypes.find(identifier);
    // A controller without a view loader gets no prototypes here.
    if (prototypes != m_prototypes.end() && controller->m_viewLoader) {
        // The prototypes are captured by value, so later registrations never reach this
        // controller.
        controller->m_viewLoader = [loader = std::move(controller->m_viewLoader),
                                    prototypes = prototypes->second](ViewController& owner) {
            auto view = loader(owner);
            if (view)
                registerPrototypes(*view, prototypes);
            return view;
        };
    }
    return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    if (!m_initialScene)
        return nullptr;
    // Fails like a lookup by identifier when the initial scene names no registered scene.
    return instantiateViewControllerWithIdentifier(*m_initialScene);
}

} // namespace ui
