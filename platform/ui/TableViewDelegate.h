#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <cstddef>
#include <optional>

namespace ui {

class TableView;

// How a table lays out its rows and what it tells about touches on them and its scrolling. Every
// question is optional: a height left unanswered (none) is the table's own (rowHeight,
// sectionHeaderHeight, sectionFooterHeight), and the notifications do nothing unless overridden.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> tableView_heightForRowAtIndexPath(TableView& tableView,
                                                                    IndexPath indexPath);
    virtual std::optional<double> tableView_heightForHeaderInSection(TableView& tableView,
                                                                     std::size_t section);
    virtual std::optional<double> tableView_heightForFooterInSection(TableView& tableView,
                                                                     std::size_t section);

    // A finger came down on the row (highlight) and lifted or left it (unhighlight).
    virtual void tableView_didHighlightRowAtIndexPath(TableView& tableView, IndexPath indexPath);
    virtual void tableView_didUnhighlightRowAtIndexPath(TableView& tableView, IndexPath indexPath);
    // A tap selected the row; the table has marked it selected already.
    virtual void tableView_didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath);
};

} // namespace ui
