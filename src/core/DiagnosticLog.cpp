/*
 * Each record method writes to the "Main" category only when enabled is set, and no code here ever
 * sets it, so every record is dropped. setUp() still takes the start stamp, creates the folder and
 * builds the file target text, which startStamp() and fileTarget() hand out.
 */
#include "DiagnosticLog.h"

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>

namespace {
// Off at every level: the switch below is the only way in, and nothing turns it on.
Q_LOGGING_CATEGORY(lcMain, "Main", QtFatalMsg)
} // namespace

bool DiagnosticLog::enabled = false;
QString DiagnosticLog::stamp;
QString DiagnosticLog::target;

void DiagnosticLog::setUp(const QString& programFolder)
{
    // Fourteen digits, from the year down to the second, so file names sort by start time.
    stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString folder = programFolder + QStringLiteral("Log");
    QDir().mkpath(folder);
    // A program folder of "/opt/s/" gives the target file "/opt/s/Log/Scrivlet_<stamp>.sil".
    target = QStringLiteral("file(filename=\"%1/Scrivlet_%2.sil\")").arg(folder, stamp);
    message(QStringLiteral("Application start."));
}

void DiagnosticLog::finish()
{
    message(QStringLiteral("Application finish."));
    // Afterwards startStamp() returns empty; the target text is kept.
    stamp.clear();
}

void DiagnosticLog::message(const QString& text)
{
    if (enabled)
        qCInfo(lcMain).noquote() << text;
}

void DiagnosticLog::enterMethod(const QString& name)
{
    if (enabled)
        qCDebug(lcMain).noquote() << "Enter" << name;
}

void DiagnosticLog::leaveMethod(const QString& name)
{
    if (enabled)
        qCDebug(lcMain).noquote() << "Leave" << name;
}

void DiagnosticLog::value(const QString& name, qint64 value)
{
    if (enabled)
        qCDebug(lcMain).noquote() << name << '=' << value;
}

void DiagnosticLog::error(const QString& text)
{
    if (enabled)
        qCCritical(lcMain).noquote() << text;
}
