/*
 * Routes row selection requests and cell touch notices: a program's selection is checked against
 * the loaded rows, and highlight, unhighlight and tap notices go to the delegate while it is
 * alive.
 */
#include "platform/ui/TableView.h"

namespace ui {

void TableView::selectRowAtIndexPath(IndexPath indexPath) {
    // Loading first lets a selection made before the first layout find its row.
    loadIfNeeded();
    if (!hasIndexPath(indexPath))
        return;
    select(indexPath);
}

void TableView::deselectRowAtIndexPath_animated(IndexPath indexPath, bool) {
    deselect(indexPath);
}

void TableView::cellDidHighlight(IndexPath indexPath) {
    if (auto delegate = this->delegate())
        delegate->tableView_didHighlightRowAtIndexPath(*this, indexPath);
}

void TableView::cellDidUnhighlight(IndexPath indexPath) {
    if (auto delegate = this->delegate())
        delegate->tableView_didUnhighlightRowAtIndexPath(*this, indexPath);
}

void TableView::cellWasTapped(IndexPath indexPath) {
    if (auto delegate = this->delegate())
        delegate->tableView_didSelectRowAtIndexPath(*this, indexPath);
}

} // namespace ui
