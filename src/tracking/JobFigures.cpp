#include "JobFigures.h"

#include "JobTime.h"

#include <cmath>

JobFigures::Speed JobFigures::revisionSpeed(qint32 planCnt, qint32 currSec)
{
    const double hours = static_cast<double>(static_cast<long double>(currSec) / 3600.0L);
    if (planCnt == 0 || hours == 0)
        return std::nullopt;
    return std::llrintl(static_cast<long double>(planCnt) / static_cast<long double>(hours));
}

JobFigures::Depth JobFigures::revisionDepth(qint32 cnt, qint32 planCnt)
{
    if (planCnt == 0)
        return std::nullopt;
    const long double ratio = static_cast<long double>(cnt) / static_cast<long double>(planCnt) * 100.0L;
    return qMin(JobTime::RoundUp2(static_cast<double>(ratio)), 100.0);
}
