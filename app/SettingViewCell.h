#pragma once

#include "platform/ui/TableViewCell.h"

// The settings screen's row, made from the scene's prototype "SettingCell": its content view
// holds a container (tag 1) with the row's icon (tag 2) and title (tag 3). The cell keeps no
// fields: it finds its views by their tags.
class SettingViewCell : public ui::TableViewCell {
public:
    static constexpr int containerTag = 1;
    static constexpr int iconTag = 2;
    static constexpr int titleTag = 3;

    using TableViewCell::TableViewCell;

    // Recolours the container: 217, 219, 196 while highlighted, 249, 250, 236 otherwise.
    void setHighlighted(bool highlighted) override;

    // The container fills the content view; the icon sits at its left, the title after it.
    void layoutSubviews() override;
};
