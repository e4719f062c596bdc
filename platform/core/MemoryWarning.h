#pragma once

#include <string>

namespace core {

// The system's warning that memory runs short, posted on the default notification centre (the
// application posts it; see ui::Application::deliverMemoryWarning). Memory caches empty
// themselves when they hear it. It is named here, below the interface layer, so that they can.
inline const std::string MemoryWarningNotification = "ApplicationDidReceiveMemoryWarningNotification";

} // namespace core
