#pragma once

#include "platform/ui/ReusableCell.h"

#include <string>

namespace ui {

// One row of a table (see ReusableCell). A cell made for a reuse identifier goes back to its
// table's pool when its row leaves the screen.
class TableViewCell : public ReusableCell {
public:
    explicit TableViewCell(std::string reuseIdentifier = {}, gfx::Rect frame = {})
        : ReusableCell(std::move(reuseIdentifier), frame) {}
};

} // namespace ui
