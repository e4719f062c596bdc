/*
 * Default delegate answers. Each height query returns none, so the table uses its own row, header
 * and footer heights, and each highlight or selection notification does nothing.
 */
#include "platform/ui/TableViewDelegate.h"

namespace ui {

std::optional<double> TableViewDelegate::tableView_heightForRowAtIndexPath(TableView&, IndexPath) {
    return std::nullopt;
}

std::optional<double> TableViewDelegate::tableView_heightForHeaderInSection(TableView&, std::size_t) {
    return std::nullopt;
}

std::optional<double> TableViewDelegate::tableView_heightForFooterInSection(TableView&, std::size_t) {
    return std::nullopt;
}

void TableViewDelegate::tableView_didHighlightRowAtIndexPath(TableView&, IndexPath) {}

void TableViewDelegate::tableView_didUnhighlightRowAtIndexPath(TableView&, IndexPath) {}

void TableViewDelegate::tableView_didSelectRowAtIndexPath(TableView&, IndexPath) {}

} // namespace ui
