#include "core/SafeFile.h"
#include "fakes/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
