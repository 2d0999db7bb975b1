/*
 * Finds the running executable's path and launches a program detached through Qt.
 */
#include "Restart.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace Restart {

std::string ownExecutable()
{
    std::error_code error;
    // This path works on Linux. If reading it fails, the Qt application path is used, and an empty
    // string is returned when no Qt application exists.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && path.is_absolute())
        return path.string();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath().toStdString();
    return {};
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    if (program.empty())
        return false;
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

} // namespace Restart
