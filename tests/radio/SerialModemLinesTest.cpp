// The real serial lines adapter on what this machine has: a pseudo-terminal (which has no modem
// lines to switch), a plain file, a path that does not exist and a device another program
// holds. And the listing of the serial devices present.
#include "fakes/TestHelpers.h"
#include "platform/ModemLines.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// The two ends of a pseudo-terminal, closed at the end of the test.
struct PseudoTerminal {
    int master = -1;
    QString slavePath;
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slavePath = QString::fromLocal8Bit(ptsname(master));
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            ::close(master);
    }
};

} // namespace

TEST(SerialModemLines, RefusesDevicesItCannotKeyWithAndSaysWhy)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slavePath.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plainFile = dir.filePath("notaport");
    writeAll(plainFile, "x");
    const QString missing = dir.filePath("ttyUSB9");

    struct Case {
        QString device;
        QString errorContains;
    };
    const Case cases[] = {
        {pty.slavePath, "has no RTS/DTR lines"},
        {plainFile, "has no RTS/DTR lines"},
        {missing, "not found"},
        {QString(), "No serial device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.toStdString());
        SerialModemLines lines;
        QString error;
        EXPECT_FALSE(lines.open(c.device, &error));
        EXPECT_TRUE(error.contains(c.errorContains)) << error.toStdString();
        EXPECT_TRUE(error.startsWith(c.device)) << error.toStdString();
        EXPECT_FALSE(lines.isOpen());
        EXPECT_TRUE(lines.device().isEmpty());
        // Nothing open: a line change is refused, with a reason.
        error.clear();
        EXPECT_FALSE(lines.setLine(ModemLines::Line::Dtr, true, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(SerialModemLines().open(missing, nullptr), false); // no error text wanted: no crash
}

TEST(SerialModemLines, ADeviceAnotherProgramHoldsIsBusy)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slavePath.isEmpty());
    const int holder = ::open(QFile::encodeName(pty.slavePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    SerialModemLines lines;
    QString error;
    EXPECT_FALSE(lines.open(pty.slavePath, &error));
    EXPECT_EQ(error, pty.slavePath + " is in use by another program");
    ::close(holder);
    // Let go: now the device is looked at properly (and refused for having no lines).
    EXPECT_FALSE(lines.open(pty.slavePath, &error));
    EXPECT_TRUE(error.contains("has no RTS/DTR lines")) << error.toStdString();
}

TEST(SerialModemLines, ListsTheSerialDevicesPresentUsbFirst)
{
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    for (const char* name : {"ttyS10", "ttyUSB1", "ttyS2", "ttyACM0", "ttyUSB0", "tty0", "ttyUSBx", "ttyS", "sda"})
        writeAll(dev.filePath(name), "");
    const QString d = dev.path() + "/";
    EXPECT_EQ(serialDevicesPresent(dev.path()),
              QStringList({d + "ttyUSB0", d + "ttyUSB1", d + "ttyACM0", d + "ttyS2", d + "ttyS10"}));
    EXPECT_TRUE(serialDevicesPresent(dev.filePath("nothing-here")).isEmpty());
}
