#include "core/SafeFile.h"
#include "fakes/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qeb;
using namespace qeb::test;

// A file made read-only is not replaced by a rewrite (the rename would go through in a
// writable directory) nor appended to, also when it is reached through a symbolic link.
TEST(SafeFile, WriteProtectedFileIsNeitherReplacedNorAppendedTo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.adi");
    writeAll(path, "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.adi")));
    for (const QString& name : {path, dir.filePath("link.adi")}) {
        QString error;
        EXPECT_FALSE(writeFileAtomically(name, "new\r\n", &error)) << name.toStdString();
        EXPECT_TRUE(error.contains("write-protected")) << error.toStdString();
        EXPECT_FALSE(appendLineAndSync(name, "more\r\n", &error)) << name.toStdString();
        EXPECT_TRUE(error.contains("write-protected")) << error.toStdString();
    }
    EXPECT_EQ(readAll(path), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2); // no temporary left

    // Once writable again, both work.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(writeFileAtomically(path, "new\r\n"));
    EXPECT_TRUE(appendLineAndSync(path, "more\r\n"));
    EXPECT_EQ(readAll(path), "new\r\nmore\r\n");
}

// Rewrites cut short (a crash, a kill) leave their temporary files behind; at start-up only
// those are removed, never another dot-file.
TEST(SafeFile, StaleTemporariesOfAtomicWritesAreRemoved)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("K1ABC.adi"), "log\r\n");
    // A real leftover: a rewrite killed part way by the file-size limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        writeFileAtomically(dir.filePath("K1ABC.adi"), QByteArray(1000, 'x'));
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList leftover = QDir(dir.path()).entryList({".K1ABC.adi.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(leftover.size(), 1);

    const QStringList ours = {".zarozuzovo.ini.Xy9Z0a", ".NON CONTEST LOG.adi.Qw3rTy", ".Big.ADI.aaaaaa"};
    const QStringList others = {"K1ABC.adi",          ".K1ABC.adi",        ".K1ABC.adi.abc12",  ".K1ABC.adi.abc1234",
                                ".K1ABC.adi.ab-123", ".notes.txt.abc123", "K1ABC.adi.abc123", ".bashrc",
                                ".adi.abc123"};
    for (const QString& name : ours + others)
        if (name != "K1ABC.adi")
            writeAll(dir.filePath(name), "x");
    QDir(dir.path()).mkdir(".Folder.adi.abc123");

    EXPECT_EQ(removeStaleTemporaries(dir.path()), 4);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList expected = others + QStringList{".Folder.adi.abc123"};
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(readAll(dir.filePath("K1ABC.adi")), "log\r\n");
}
