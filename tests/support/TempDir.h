#pragma once

#include "platform/core/Data.h"

#include <string>
#include <string_view>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // Path of a relative name inside the folder.
    std::string operator/(std::string_view relative) const;
    // Writes a file (creating its folders) and answers its path.
    std::string write(std::string_view relative, std::string_view contents) const;
    std::string write(std::string_view relative, const core::Data& contents) const;
    std::string mkdir(std::string_view relative) const;

private:
    std::string m_path;
};

} // namespace testing_support
