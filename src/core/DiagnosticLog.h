#pragma once

#include <QString>

// The diagnostic log: one channel "Main" with a file target in the "Log" folder. It is created switched
// off and nothing switches it on, so records are dropped and no file is ever opened.
class DiagnosticLog
{
public:
    // Takes the start stamp, creates the log folder (failures ignored), names the file target and
    // sends "Application start.".
    static void setUp(const QString& programFolder);
    // Sends "Application finish." and releases the start stamp.
    static void finish();

    static void message(const QString& text);
    static void enterMethod(const QString& name);
    static void leaveMethod(const QString& name);
    static void value(const QString& name, qint64 value);
    static void error(const QString& text);

    static bool isEnabled() { return enabled; }
    static QString startStamp() { return stamp; }
    static QString fileTarget() { return target; }

private:
    static bool enabled;
    static QString stamp;
    static QString target;
};
