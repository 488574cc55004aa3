#include "console/whole_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Answers true when the file could not be written; closing it flushes it.
bool writeAndClose(const std::string& fileName, const std::function<bool(std::ostream&)>& write)
{
    std::ofstream file(fileName, std::ios::out | std::ios::trunc);
    if (!file || write(file)) return true;
    file.close();
    return !file;
}

}  // namespace

bool writeFileWhole(const std::string& fileName, const std::function<bool(std::ostream&)>& write)
{
    const std::string temporary = fileName + ".tmp";
    std::error_code error;
    bool failed = true;
    try {
        failed = writeAndClose(temporary, write);
    } catch (...) {
        std::filesystem::remove(temporary, error);
        throw;
    }
    if (!failed) {
        std::filesystem::rename(temporary, fileName, error);
        failed = static_cast<bool>(error);
    }
    if (failed) std::filesystem::remove(temporary, error);
    return failed;
}
