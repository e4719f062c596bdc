/*
 * Lays out the image as a square as wide as the button, at the top, with the sized title centred 5
 * points below it.
 */
#include "app/ShareButton.h"

void ShareButton::layoutSubviews() {
    Button::layoutSubviews();
    double width = bounds().width();
    imageView()->setFrame({0, 0, width, width});
    auto& title = titleLabel();
    title->sizeToFit();
    double height = title->bounds().height();
    title->setCenter({width / 2, width + 5 + height / 2});
}
