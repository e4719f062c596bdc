#pragma once

#include <string>

namespace core {

// The app's home directory: Documents/ and the user defaults live here. STICKERS_HOME names
// it; otherwise it is "stickers" under the user's XDG data folder.
class Home {
public:
    static std::string directory();
    static void setDirectory(std::string path);
    // Home/Documents, created on first use.
    static std::string documentsDirectory();
    // Home/Library, created on first use: the user defaults and the services' own files.
    static std::string libraryDirectory();
};

} // namespace core
