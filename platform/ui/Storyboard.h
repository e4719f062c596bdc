#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

class CollectionViewCell;
class TableViewCell;
class View;
class ViewController;

// The scenes of an app by identifier: each scene's builder makes its controller (and gives it the
// loader of its views and outlets, see ViewController::setViewLoader); one scene is the initial
// one, whose controller becomes the window's root. Every instantiation makes a new controller,
// which remembers the storyboard it came from.
//
// Cell prototypes. A scene may have cell prototypes, as the cells drawn inside a storyboard's
// collection or table view: once the scene's loader has made its views, and before the
// controller's viewDidLoad, every collection view among them gets the scene's collection-cell
// prototypes and every table view its table-cell prototypes, registered under their reuse
// identifiers, so the controller's data source can dequeue them.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    using Builder = std::function<std::shared_ptr<ViewController>(Storyboard& storyboard)>;
    using CellPrototype = std::function<std::shared_ptr<CollectionViewCell>()>;
    // Made with the reuse identifier it is dequeued for, as table cells are.
    using TableCellPrototype =
        std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;

    Storyboard() = default;
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;

    // A later registration under the same identifier replaces the earlier one.
    void registerScene(std::string identifier, Builder builder);
    bool hasScene(std::string_view identifier) const;
    void setInitialScene(std::string identifier) { m_initialScene = std::move(identifier); }
    const std::optional<std::string>& initialScene() const { return m_initialScene; }
    // A later registration of the same reuse identifier for the scene replaces the earlier one.
    // Controllers instantiated afterwards get it.
    void registerCellPrototype(std::string sceneIdentifier, std::string reuseIdentifier,
                               CellPrototype prototype);
    void registerCellPrototype(std::string sceneIdentifier, std::string reuseIdentifier,
                               TableCellPrototype prototype);

    // None for an identifier without a scene, or a builder that made nothing.
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(std::string_view identifier);
    std::shared_ptr<ViewController> instantiateInitialViewController();

private:
    struct Prototypes {
        std::map<std::string, CellPrototype, std::less<>> collectionCells;
        std::map<std::string, TableCellPrototype, std::less<>> tableCells;
    };
    static void registerPrototypes(View& view, const Prototypes& prototypes);

    std::map<std::string, Builder, std::less<>> m_scenes;
    std::map<std::string, Prototypes, std::less<>> m_prototypes;
    std::optional<std::string> m_initialScene;
};

} // namespace ui
