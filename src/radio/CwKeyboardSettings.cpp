/*
 * Loads and saves the keyer window's bounds and Invert flag through IniFile, in section kSection
 * of the file named by cwkeyboardINIfile.
 */
#include "radio/CwKeyboardSettings.h"

#include "config/IniFile.h"
#include "core/SharedState.h"

namespace qeb {

namespace {
const QString kSection = QStringLiteral("CWkeybrd");
}

QString cwkeyboardINIfile(const SharedState& st)
{
    // The file name is appended to DirApplication directly, so that path must already end with a
    // separator.
    return st.DirApplication + QStringLiteral("zarozuzovo-cwkbd.ini");
}

bool LoadcwkeyboardINIdata(const QString& path, CwKeyboardSettings& settings, QString* error)
{
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    QRect& b = settings.bounds;
    // Each key's default is the current value, so a missing key leaves it unchanged. The rectangle
    // is built in one step from all four values, rather than with QRect setters that would move
    // one edge at a time.
    const int width = ini.readInt(kSection, QStringLiteral("width"), b.width());
    const int height = ini.readInt(kSection, QStringLiteral("height"), b.height());
    const int top = ini.readInt(kSection, QStringLiteral("top"), b.top());
    const int left = ini.readInt(kSection, QStringLiteral("left"), b.left());
    b = QRect(left, top, width, height);
    settings.Invert = ini.readBool(kSection, QStringLiteral("Invert"), settings.Invert);
    return true;
}

bool WritecwkeyboardINIdata(const QString& path, const CwKeyboardSettings& settings, QString* error)
{
    IniFile ini;
    // The existing file is loaded first so that saving keeps its other content. When loading
    // fails, nothing is written.
    if (!ini.load(path, error))
        return false;
    ini.writeInt(kSection, QStringLiteral("width"), settings.bounds.width());
    ini.writeInt(kSection, QStringLiteral("height"), settings.bounds.height());
    ini.writeInt(kSection, QStringLiteral("top"), settings.bounds.top());
    ini.writeInt(kSection, QStringLiteral("left"), settings.bounds.left());
    ini.writeBool(kSection, QStringLiteral("Invert"), settings.Invert);
    return ini.save(error);
}

} // namespace qeb
