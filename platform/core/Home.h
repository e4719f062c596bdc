#pragma once

#include <string>
#include <string_view>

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

    // Whether files can be made in the home directory (made when missing). When not, says so
    // once, naming the folder, why, and what will not be kept (told by the app), and answers
    // false: the app then goes on with what it holds in memory.
    static bool reportIfUnwritable(std::string_view unkept);
    // Whether the current home directory was found unwritable by reportIfUnwritable: a store
    // that then fails to write has nothing to add.
    static bool isReportedUnwritable();
};

} // namespace core
