/*
 * Copies sleep and starts the copy detached; the destructor kills by id only when /proc shows that
 * id still runs this copy.
 */
#include "tests/support/sleeper.h"

#include <signal.h>

#include "platform/core/process.h"

SleeperProcess::SleeperProcess(const std::filesystem::path &folder, const std::string &fileName,
                               int nSeconds)
    : m_path(folder / fileName)
{
    // copy_file with default options throws when the file already exists.
    std::filesystem::copy_file("/bin/sleep", m_path);
    m_pid = AfxStartDetachedProcess(m_path.string(), {std::to_string(nSeconds)}, "");
}

SleeperProcess::~SleeperProcess()
{
    if (m_pid == 0)
        return;
    std::error_code ec;
    std::filesystem::path exe =
        std::filesystem::read_symlink("/proc/" + std::to_string(m_pid) + "/exe", ec);
    if (!ec && exe == m_path)
        kill(pid_t(m_pid), SIGKILL);
}
