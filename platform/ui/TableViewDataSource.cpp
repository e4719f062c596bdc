/*
 * The default answer for a data source that does not override it is one section.
 */
#include "platform/ui/TableViewDataSource.h"

namespace ui {

std::size_t TableViewDataSource::numberOfSectionsInTableView(TableView&) {
    return 1;
}

} // namespace ui
