#pragma once

#include "platform/ui/IndexPath.h"

#include <cstddef>
#include <memory>

namespace ui {

class TableView;
class TableViewCell;

// What a table shows: its sections, their rows and a cell for each row. The table asks when it
// loads (the first layout, or reloadData) and, for cells, whenever a row comes into view.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    // Optional: one section when not answered.
    virtual std::size_t numberOfSectionsInTableView(TableView& tableView);
    virtual std::size_t tableView_numberOfRowsInSection(TableView& tableView, std::size_t section) = 0;
    // Usually a cell from dequeueReusableCellWithIdentifier_forIndexPath, filled for the row. A
    // null cell shows as an empty one.
    virtual std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView& tableView,
                                                                           IndexPath indexPath) = 0;
};

} // namespace ui
