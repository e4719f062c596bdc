/*
 * Owns a uniquely named scratch folder for one test: the constructor creates it, the destructor
 * deletes it with everything inside, and write and mkdir build their paths with operator/ and
 * create any missing parent folders first.
 */
#include "tests/support/TempDir.h"

#include "platform/core/FileManager.h"
#include "platform/core/Path.h"

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    // An unset or empty TMPDIR falls back to /tmp.
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        core::Path::appendingComponent(base && *base ? base : "/tmp", "stickers-test-XXXXXX");
    // mkdtemp replaces the trailing XXXXXX inside the buffer itself, so afterwards pattern holds
    // the created folder's path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir() {
    core::FileManager::removeItem(m_path);
}

std::string TempDir::operator/(std::string_view relative) const {
    return core::Path::appendingComponent(m_path, relative);
}

std::string TempDir::write(std::string_view relative, std::string_view contents) const {
    return write(relative, core::Data::fromString(contents));
}

std::string TempDir::write(std::string_view relative, const core::Data& contents) const {
    std::string path = *this / relative;
    // Parent folders come first, so a name such as "a/b/c.txt" can be written into an empty
    // folder.
    core::FileManager::createDirectories(core::Path::deletingLastComponent(path));
    if (!core::FileManager::writeAtomically(path, contents))
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string TempDir::mkdir(std::string_view relative) const {
    std::string path = *this / relative;
    core::FileManager::createDirectories(path);
    return path;
}

} // namespace testing_support
