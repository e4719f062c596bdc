#pragma once

#include "share/ShareType.h"

#include <string>

class ExpressionShareView;

// Who answers the share panel: whether a destination can take the sticker now, and delivering it
// there. The panel decides nothing about sending; it asks at the tap.
class ExpressionShareDelegate {
public:
    virtual ~ExpressionShareDelegate() = default;

    virtual bool shareView_isShareTypeSupport(ExpressionShareView& view, ShareType type) = 0;
    // path: the sticker file's absolute path.
    virtual void shareView_shareImagePath_type(ExpressionShareView& view, const std::string& path,
                                               ShareType type) = 0;
};
