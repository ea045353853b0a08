#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qeb {

namespace {

QString systemError(const QString& what, const QString& path)
{
    return what + QStringLiteral(" ") + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAllBytes(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A file that exists and that we may not write (or that nobody may write: root passes
// access(), yet a file made read-only is meant to stay as it is). Renaming over it would go
// through in a writable directory, behind the protection's back.
bool isWriteProtected(const QByteArray& name)
{
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return false;
    return ::access(name.constData(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

QString writeProtectedError(const QString& path)
{
    return path + QStringLiteral(" is write-protected; it was not changed");
}

void syncDirectory(const QString& dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QString dir = QFileInfo(target).absolutePath();
    if (isWriteProtected(QFile::encodeName(target))) {
        if (error)
            *error = writeProtectedError(target);
        return false;
    }
    QByteArray tmpl = QFile::encodeName(dir + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        if (error)
            *error = systemError(QStringLiteral("Cannot create a temporary file for"), target);
        return false;
    }
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    const bool ok = writeAllBytes(fd, bytes) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok || ::rename(tmpl.constData(), QFile::encodeName(target).constData()) != 0) {
        if (ok == false)
            errno = savedErrno;
        if (error)
            *error = systemError(QStringLiteral("Cannot write"), target);
        ::unlink(tmpl.constData());
        return false;
    }
    syncDirectory(dir);
    return true;
}

namespace {

bool appendBytes(const QString& path, const QByteArray& bytes, bool onNewLine, QString* error)
{
    const bool existed = QFileInfo::exists(path);
    const QByteArray name = QFile::encodeName(path);
    if (existed && isWriteProtected(name)) {
        if (error)
            *error = writeProtectedError(path);
        return false;
    }
    // Read access tells whether the file ends with a line end; a file we may only write is
    // appended to as it is.
    int fd = ::open(name.constData(), (onNewLine ? O_RDWR : O_WRONLY) | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && onNewLine && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = systemError(QStringLiteral("Cannot open"), path);
        return false;
    }
    struct stat before {};
    const off_t oldSize = ::fstat(fd, &before) == 0 ? before.st_size : -1;
    char last = '\n';
    if (onNewLine && oldSize > 0 && ::pread(fd, &last, 1, oldSize - 1) != 1)
        last = '\n';
    // One write() for the line and the line end before it.
    const QByteArray out = last == '\n' ? bytes : "\r\n" + bytes;
    const bool ok = writeAllBytes(fd, out) && ::fsync(fd) == 0;
    if (!ok) {
        if (error)
            *error = systemError(QStringLiteral("Cannot write"), path);
        // Never leave half a line behind: the next append would be glued to it.
        if (oldSize >= 0 && ::ftruncate(fd, oldSize) == 0)
            ::fsync(fd);
    }
    ::close(fd);
    if (ok && !existed)
        syncDirectory(QFileInfo(path).absolutePath());
    return ok;
}

} // namespace

bool appendAndSync(const QString& path, const QByteArray& bytes, QString* error)
{
    return appendBytes(path, bytes, false, error);
}

bool appendLineAndSync(const QString& path, const QByteArray& line, QString* error)
{
    return appendBytes(path, line, true, error);
}

int removeStaleTemporaries(const QString& directory)
{
    // The names writeFileAtomically gives its temporaries (mkstemp fills in the six characters),
    // for the files it writes in place: logs and settings.
    static const QRegularExpression ours(QStringLiteral("^\\..+\\.(?i:adi|ini)\\.[A-Za-z0-9]{6}$"));
    const QDir dir(directory);
    int removed = 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (ours.match(name).hasMatch() && QFile::remove(dir.filePath(name)))
            ++removed;
    }
    if (removed > 0)
        syncDirectory(dir.absolutePath());
    return removed;
}

} // namespace qeb
