#pragma once

#include <optional>
#include <string>

namespace core {

// What one store on disk (a file the app keeps: the recent list, the user defaults, statistics)
// says on the console when it fails. A file that does not read is set aside, with one line,
// before a fresh one replaces it. A write that fails (a full disk) says so when the store's
// previous write went through, and nothing while writing keeps failing: the caller keeps its
// state in memory and writes it whole at its next change. Writes into a home directory already
// reported unwritable at launch fail without a line: that one said it.
class StoreLog {
public:
    // name: the store as a person calls it; meanwhile: what becomes of changes it cannot write.
    StoreLog(std::string name, std::string meanwhile);

    // Moves the unreadable file aside (FileManager::setAside) and says so; answers its new path.
    std::optional<std::string> setAside(const std::string& path);
    // After each write of the store at path; error is the failure's errno. Answers ok.
    bool noteWrite(bool ok, const std::string& path, int error);
    void noteWritten() { m_failing = false; }
    bool isFailing() const { return m_failing; }
    // Another file now (another home): its first failure says so again.
    void reset() { m_failing = false; }

private:
    std::string m_name;
    std::string m_meanwhile;
    bool m_failing = false;
};

} // namespace core
