// qeb-genlog N FILE: writes a realistic contest log of N QSOs, for trials with big logs.
#include "LogGenerator.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage: qeb-genlog QSO-COUNT FILE\n", stderr);
        return 2;
    }
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "Cannot write %s\n", argv[2]);
        return 1;
    }
    f.write(qeb::bench::generateContestLog(std::atoi(argv[1])));
    return 0;
}
