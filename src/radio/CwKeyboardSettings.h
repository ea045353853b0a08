// The keyer window's own settings file, "zarozuzovo-cwkbd.ini" in the station directory: the
// window's place and size and the "Invert" tick, in section "CWkeybrd".
#pragma once

#include <QRect>
#include <QString>

namespace qeb {

struct SharedState;

struct CwKeyboardSettings {
    QRect bounds;       // left, top, width, height
    bool Invert = false;
};

// The settings file's path (cwkeyboardINIfile).
QString cwkeyboardINIfile(const SharedState& st);

// Reads the file into `settings`; a key that is missing (or not a number) keeps the value it
// had. A file that does not exist is no error.
bool LoadcwkeyboardINIdata(const QString& path, CwKeyboardSettings& settings, QString* error = nullptr);
// Writes the settings, keeping every other line of the file.
bool WritecwkeyboardINIdata(const QString& path, const CwKeyboardSettings& settings, QString* error = nullptr);

} // namespace qeb
