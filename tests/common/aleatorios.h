#pragma once
// Random bytes for the garbage tests: a file, a reply or a serial frame of
// anything at all, the same for the same seed so that a failure repeats.
#include <QByteArray>
#include <QRandomGenerator>

namespace qpx::test {

inline QByteArray aleatorios(QRandomGenerator& rng, int n)
{
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(rng.bounded(256));
    return b;
}

inline QByteArray aleatorios(quint32 semente, int n)
{
    QRandomGenerator rng(semente);
    return aleatorios(rng, n);
}

} // namespace qpx::test
