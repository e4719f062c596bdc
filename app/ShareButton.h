#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Button.h"
#include "share/ShareType.h"

// One destination of the share panel: its image in a square as wide as the button at the top, its
// title centred 5 points below the square.
class ShareButton : public ui::Button {
public:
    using Button::Button;

    ShareType type() const { return m_type; }
    void setType(ShareType type) { m_type = type; }
    // The resting centre in the panel's coordinates, worked out each time the panel is shown.
    gfx::Point finalCenter() const { return m_finalCenter; }
    void setFinalCenter(gfx::Point center) { m_finalCenter = center; }

    void layoutSubviews() override;

private:
    ShareType m_type = 0;
    gfx::Point m_finalCenter;
};
