#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The cells a table or collection view keeps for reuse, by reuse identifier, and the factories
// registered to make new ones. Cell is a ReusableCell; a factory is called with FactoryArguments.
template <class Cell, class... FactoryArguments> class ReusableCellPool {
public:
    using Factory = std::function<std::shared_ptr<Cell>(FactoryArguments...)>;

    // A later registration replaces the earlier one, an empty factory removes it.
    void registerFactory(const std::string& reuseIdentifier, Factory factory) {
        if (factory)
            m_factories[reuseIdentifier] = std::move(factory);
        else
            m_factories.erase(reuseIdentifier);
    }
    // None when nothing is registered for the identifier.
    const Factory* factory(const std::string& reuseIdentifier) const {
        auto it = m_factories.find(reuseIdentifier);
        return it == m_factories.end() ? nullptr : &it->second;
    }

    // The cell put back last for the identifier, through prepareForReuse(); none when there is
    // none.
    std::shared_ptr<Cell> dequeue(const std::string& reuseIdentifier) {
        auto it = m_cells.find(reuseIdentifier);
        if (it == m_cells.end() || it->second.empty())
            return nullptr;
        auto cell = std::move(it->second.back());
        it->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    // Takes the cell out of its superview and keeps it for its identifier.
    void enqueue(std::shared_ptr<Cell> cell) {
        cell->removeFromSuperview();
        // A cell without an identifier cannot be asked for again; it simply goes.
        if (cell->reuseIdentifier().empty())
            return;
        auto& cells = m_cells[cell->reuseIdentifier()];
        cells.push_back(std::move(cell));
    }

private:
    std::map<std::string, std::vector<std::shared_ptr<Cell>>, std::less<>> m_cells;
    std::map<std::string, Factory, std::less<>> m_factories;
};

} // namespace ui
