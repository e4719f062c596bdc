/*
 * Gives each scroll notice an empty body, so a delegate overrides only the notices it needs and
 * the rest do nothing.
 */
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

void ScrollViewDelegate::scrollViewDidScroll(ScrollView&) {}

void ScrollViewDelegate::scrollViewWillBeginDragging(ScrollView&) {}

void ScrollViewDelegate::scrollViewDidEndDragging_willDecelerate(ScrollView&, bool) {}

void ScrollViewDelegate::scrollViewDidEndDecelerating(ScrollView&) {}

void ScrollViewDelegate::scrollViewDidEndScrollingAnimation(ScrollView&) {}

} // namespace ui
