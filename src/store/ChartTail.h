#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// chart.dat beside state.dat: the chart's points past the record's room, so a job of more than 2049 worked
// minutes keeps every minute while state.dat keeps its fixed layout. The file names the job (its start time)
// and the head it continues (a CRC-32 of the record's values), so a tail never joins another job's chart.
// Layout: magic, version, start time, head CRC, count, the values (32-bit little-endian), CRC-32 of all before.
class ChartTail
{
public:
    static constexpr quint16 version = 1;

    static QString fileName() { return QStringLiteral("chart.dat"); }

    // The file for a chart; empty when the record holds the whole chart.
    static QByteArray encode(double startTime, const QList<qint32>& chart);
    // The points past the head when the file is sound and continues this head of this job; nothing else.
    static std::optional<QList<qint32>> decode(const QByteArray& data, double startTime, const QList<qint32>& head);
};
