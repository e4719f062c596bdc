/*
 * Stores an error's domain, code and user information and renders them as text.
 */
#include "platform/core/Error.h"

namespace core {

Error::Error(std::string domain, std::int64_t code, Value userInfo)
    : m_domain(std::move(domain)), m_code(code), m_userInfo(std::move(userInfo)) {}

std::string Error::description() const {
    std::string text = "Error Domain=" + m_domain + " Code=" + std::to_string(m_code);
    // Null user information is left out.
    if (!m_userInfo.isNull())
        text += " UserInfo=" + m_userInfo.description();
    return text;
}

} // namespace core
