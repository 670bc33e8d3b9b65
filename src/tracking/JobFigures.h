#pragma once

#include <QString>

#include <optional>

// The job's figures as data, each taken when the window refreshes it: the size, the limit and the count with
// every tick, the time spent, the speed and the depth with UpdateInfo. A figure not taken yet reads "-".
struct JobFigures
{
    // Planned characters per clock hour; none without a planned size or without time.
    using Speed = std::optional<qint64>;
    // Useful keystrokes per planned character in percent, at most 100; none without a planned size.
    using Depth = std::optional<double>;

    // The chosen document's title, or the notice that none is chosen in the language it was given in.
    QString documentTitle;
    std::optional<qint32> plannedSize;
    // The time limit, a time of day.
    std::optional<double> timeLimit;
    std::optional<qint32> timeSpentSec;
    std::optional<qint32> keystrokes;
    std::optional<Speed> speed;
    std::optional<Depth> depth;

    // Rounded to the nearest integer, ties to even.
    static Speed revisionSpeed(qint32 planCnt, qint32 currSec);
    // Rounded by RoundUp2; above 100 it is 100.
    static Depth revisionDepth(qint32 cnt, qint32 planCnt);

    bool operator==(const JobFigures&) const = default;
};
