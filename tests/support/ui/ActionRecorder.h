#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"

#include <memory>
#include <vector>

namespace testing_support {

// A target for controls and gesture recognisers that remembers what it was sent.
class ActionRecorder {
public:
    static std::shared_ptr<ActionRecorder> make() { return std::make_shared<ActionRecorder>(); }

    void controlAction(ui::Control& sender) { senders.push_back(&sender); }
    void gestureAction(ui::GestureRecognizer& recognizer) { states.push_back(recognizer.state()); }

    std::vector<const ui::Control*> senders;
    std::vector<ui::GestureRecognizer::State> states;
};

} // namespace testing_support
