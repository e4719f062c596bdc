#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// What screens heard, in order, as lines such as "A viewDidLoad" or "B viewWillAppear animated".
using CallbackLog = std::shared_ptr<std::vector<std::string>>;

inline CallbackLog makeCallbackLog() {
    return std::make_shared<std::vector<std::string>>();
}

// A screen that writes its loading, appearance and memory-warning callbacks to a shared log under
// its name, so that a test can read the order across several screens.
class RecordingViewController : public ui::ViewController {
public:
    RecordingViewController(std::string name, CallbackLog log)
        : m_name(std::move(name)), m_log(std::move(log)) {}

    static std::shared_ptr<RecordingViewController> make(std::string name, CallbackLog log) {
        return std::make_shared<RecordingViewController>(std::move(name), std::move(log));
    }

    const std::string& name() const { return m_name; }

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        record("viewDidLoad");
    }
    void viewWillAppear(bool animated) override { record("viewWillAppear", animated); }
    void viewDidAppear(bool animated) override { record("viewDidAppear", animated); }
    void viewWillDisappear(bool animated) override { record("viewWillDisappear", animated); }
    void viewDidDisappear(bool animated) override { record("viewDidDisappear", animated); }
    void didReceiveMemoryWarning() override { record("didReceiveMemoryWarning"); }

private:
    void record(const std::string& what, bool animated = false) {
        m_log->push_back(m_name + " " + what + (animated ? " animated" : ""));
    }

    std::string m_name;
    CallbackLog m_log;
};

} // namespace testing_support
