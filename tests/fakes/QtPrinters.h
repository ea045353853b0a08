// Lets test failures show Qt texts as text. Included in every test source by the build, so
// that all test files print the same way.
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
