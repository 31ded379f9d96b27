#pragma once
// A temporary machine root for the real binaries: its drive C, the suite's
// hand-off file there, and the environment that points the programs at it
// on the offscreen platform.
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace e2e {

struct RaizTemporaria
{
    QTemporaryDir m_root;
    QTemporaryDir m_runtime;
    QString m_bin = QStringLiteral(QPX_BIN_DIR);

    QString drive(const QString& rel) const { return m_root.path() + QStringLiteral("/c/") + rel; }
    QString handoff() const { return drive(QStringLiteral("PRJ5/QPX/qpx_cadastro.ini")); }

    QProcessEnvironment env() const
    {
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QPX_ROOT"), m_root.path());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.remove(QStringLiteral("QPX_DRIVE_C"));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return e;
    }
};

} // namespace e2e
