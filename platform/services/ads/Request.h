#pragma once

#include <string>
#include <vector>

namespace ads {

// What an ad object asks the ad server for: here only the devices that must be served test ads.
class Request {
public:
    const std::vector<std::string>& testDevices() const { return m_testDevices; }
    void setTestDevices(std::vector<std::string> devices) { m_testDevices = std::move(devices); }

    bool operator==(const Request&) const = default;

private:
    std::vector<std::string> m_testDevices;
};

} // namespace ads
