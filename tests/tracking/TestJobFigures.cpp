/*
 * Pins the time helpers, the rounding, the two computed figures and the texts made from them to
 * exact values. Each *_data slot adds rows of inputs and expected output, and the matching slot
 * fetches one row and compares. Dates are day counts with the time of day as the fraction, so 1.0
 * is a day and 1.0/24 an hour. The language column is cast to Language: in these rows 0 yields the
 * Russian texts, and 1 or 2 the English ones. Computed figures become text through FigureTexts,
 * which is given a language and a decimal separator.
 */
#include "FigureTexts.h"
#include "JobFigures.h"
#include "JobTime.h"

#include <QTest>

#include <limits>

using namespace JobTime;

namespace {
// Builds the expected label lists from UTF-8 literals, so the Cyrillic rows can be written inline
// beside the English ones.
QStringList utf8(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}
} // namespace

// The time helpers, the two computed figures and their texts, pinned to the exact figures a reviewer sees.
class TestJobFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeToSec_data();
    void timeToSec();
    void secToTime_data();
    void secToTime();
    void timeToStr_data();
    void timeToStr();
    void roundUp2_data();
    void roundUp2();
    void revisionDepth_data();
    void revisionDepth();
    void revisionSpeed_data();
    void revisionSpeed();
    void trayHint();
    void labels_data();
    void labels();
};

void TestJobFigures::timeToSec_data()
{
    QTest::addColumn<double>("date");
    QTest::addColumn<int>("seconds");
    QTest::newRow("zero") << 0.0 << 0;
    // Only the time of day counts: one day plus two hours gives 7200 s, and exactly one day gives
    // 0.
    QTest::newRow("one day two hours wraps") << 1.0 + 2.0 / 24 << 7200;
    QTest::newRow("exactly one day") << 1.0 << 0;
    // A negative date gives the size of its fraction: -0.25 day is six hours, 21600 s.
    QTest::newRow("negative quarter day") << -0.25 << 21600;
    // These two rows fix the boundary between rounding and truncating: 59.9996 s comes out as 60,
    // while 59.9994 s comes out as 59.
    QTest::newRow("59.9996 s rounds up") << 59.9996 / 86400 << 60;
    QTest::newRow("59.9994 s truncates") << 59.9994 / 86400 << 59;
    QTest::newRow("time of day 23:59:59") << 46000.0 + 86399.0 / 86400 << 86399;
    // Dates that are not finite, or far out of range, give 0 instead of failing.
    QTest::newRow("damaged: infinite") << std::numeric_limits<double>::infinity() << 0;
    QTest::newRow("damaged: not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("damaged: huge") << 1e300 << 0;
    // A span taken as the difference of two large dates still yields the whole 3725 s, despite the
    // floating-point error of the subtraction.
    QTest::newRow("span as a difference") << (46000.0 + 3725.0 / 86400) - 46000.0 << 3725;
}

void TestJobFigures::timeToSec()
{
    QFETCH(double, date);
    QFETCH(int, seconds);
    QCOMPARE(TimeToSec(date), seconds);
}

void TestJobFigures::secToTime_data()
{
    QTest::addColumn<int>("sec");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    // The leftover 59 s is dropped, not rounded up: 3599 s is 0 hours 59 minutes.
    QTest::newRow("3599 en") << 3599 << 1 << QStringLiteral("0 hours 59 minutes");
    QTest::newRow("3660 en") << 3660 << 1 << QStringLiteral("1 hours 1 minutes");
    QTest::newRow("3660 ru") << 3660 << 0 << QStringLiteral("1 часов 1 минут");
    QTest::newRow("other language is English") << 3660 << 2 << QStringLiteral("1 hours 1 minutes");
    QTest::newRow("zero") << 0 << 0 << QStringLiteral("0 часов 0 минут");
    // Hours are not wrapped at a day: 90000 s gives 25 hours.
    QTest::newRow("no wrap at a day") << 90000 << 1 << QStringLiteral("25 hours 0 minutes");
    // This matches integer division that truncates toward zero: -61 s gives 0 hours and -61/60 =
    // -1 minute.
    QTest::newRow("negative truncates to zero") << -61 << 1 << QStringLiteral("0 hours -1 minutes");
}

void TestJobFigures::secToTime()
{
    QFETCH(int, sec);
    QFETCH(int, language);
    QFETCH(QString, text);
    QCOMPARE(SecToTime(sec, static_cast<Language>(language)), text);
}

void TestJobFigures::timeToStr_data()
{
    QTest::addColumn<double>("date");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    // Seconds are dropped: 1:30:59 shows as 1 hours 30 minutes.
    QTest::newRow("1:30:59 drops seconds")
        << (3600.0 + 30 * 60 + 59) / 86400 << 1 << QStringLiteral("1 hours 30 minutes");
    // The whole-day part 45000 is ignored, and the fraction .5 gives 12 hours.
    QTest::newRow("date part ignored ru") << 45000.0 + 0.5 << 0 << QStringLiteral("12 часов 0 минут");
    QTest::newRow("no limit") << 0.0 << 1 << QStringLiteral("0 hours 0 minutes");
    QTest::newRow("23:59") << (23 * 3600.0 + 59 * 60) / 86400 << 1 << QStringLiteral("23 hours 59 minutes");
}

void TestJobFigures::timeToStr()
{
    QFETCH(double, date);
    QFETCH(int, language);
    QFETCH(QString, text);
    QCOMPARE(TimeToStr(date, static_cast<Language>(language)), text);
}

void TestJobFigures::roundUp2_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("finer goes up") << 0.251 << 0.26;
    QTest::newRow("even hundredths stay") << 0.5 << 0.5;
    QTest::newRow("odd hundredths go up") << 0.25 << 0.26;
    QTest::newRow("whole even") << 50.0 << 50.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    // The double nearest 12.3 lies slightly above it, so rounding up to hundredths gives 12.31.
    QTest::newRow("representation above 12.3") << 12.3 << 12.31;
}

void TestJobFigures::roundUp2()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(RoundUp2(value), rounded);
}

void TestJobFigures::revisionDepth_data()
{
    QTest::addColumn<int>("cnt");
    QTest::addColumn<int>("planCnt");
    QTest::addColumn<QString>("text");
    // Depth is cnt as a percentage of planCnt, rounded up to hundredths. For example, 1/400 =
    // 0.25% shows as 0.26, and 1/3 = 33.33…% shows as 33.34.
    QTest::newRow("1/400") << 1 << 400 << QStringLiteral("0.26");
    QTest::newRow("3/400") << 3 << 400 << QStringLiteral("0.76");
    QTest::newRow("123/1000") << 123 << 1000 << QStringLiteral("12.31");
    QTest::newRow("1/3") << 1 << 3 << QStringLiteral("33.34");
    QTest::newRow("2/3") << 2 << 3 << QStringLiteral("66.67");
    // Trailing zeros are dropped: 13.00 shows as 13, and 12.50 as 12.5.
    QTest::newRow("13/100") << 13 << 100 << QStringLiteral("13");
    QTest::newRow("1/8") << 1 << 8 << QStringLiteral("12.5");
    QTest::newRow("0/100") << 0 << 100 << QStringLiteral("0");
    QTest::newRow("100/100") << 100 << 100 << QStringLiteral("100");
    // Counts above the plan are capped at 100.
    QTest::newRow("10001/10000") << 10001 << 10000 << QStringLiteral("100");
    QTest::newRow("101/100") << 101 << 100 << QStringLiteral("100");
    // With a planCnt of 0, the text is the no-size message rather than a number.
    QTest::newRow("no size ru") << 5 << 0 << QStringLiteral("Не задан размер редактируемого текста");
}

void TestJobFigures::revisionDepth()
{
    QFETCH(int, cnt);
    QFETCH(int, planCnt);
    QFETCH(QString, text);
    // The depth texts use Russian with '.' as separator; only the no-size row shows words.
    const FigureTexts texts(Language::Russian, QStringLiteral("."));
    QCOMPARE(texts.depth(JobFigures::revisionDepth(cnt, planCnt)), text);
}

void TestJobFigures::revisionSpeed_data()
{
    QTest::addColumn<int>("planCnt");
    QTest::addColumn<int>("currSec");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    // Speed is the planned size per hour of elapsed time. One character in 7200 s is 0.5 per hour,
    // shown as 0 because halves go to the even neighbour; three in 7200 s is 1.5, shown as 2.
    QTest::newRow("half rounds to even 0") << 1 << 7200 << 1 << QStringLiteral("0");
    QTest::newRow("10000 in an hour") << 10000 << 3600 << 1 << QStringLiteral("10000");
    QTest::newRow("1.5 rounds to even 2") << 3 << 7200 << 1 << QStringLiteral("2");
    // Zero seconds gives the same no-size message as a zero size.
    QTest::newRow("first second en") << 10000 << 0 << 1 << QStringLiteral("Reviewed text size is not defined");
    QTest::newRow("no size ru") << 0 << 3600 << 0 << QStringLiteral("Не задан размер редактируемого текста");
}

void TestJobFigures::revisionSpeed()
{
    QFETCH(int, planCnt);
    QFETCH(int, currSec);
    QFETCH(int, language);
    QFETCH(QString, text);
    const FigureTexts texts(static_cast<Language>(language), QStringLiteral("."));
    QCOMPARE(texts.speed(JobFigures::revisionSpeed(planCnt, currSec)), text);
}

void TestJobFigures::trayHint()
{
    QCOMPARE(FigureTexts(Language::Russian, QStringLiteral(".")).trayHint(QStringLiteral("0 часов 5 минут")),
             QStringLiteral("На работу с документом затрачено 0 часов 5 минут"));
    QCOMPARE(FigureTexts(Language::English, QStringLiteral(".")).trayHint(QStringLiteral("0 hours 5 minutes")),
             QStringLiteral("0 hours 5 minutes was spent on work."));
    // The locale's separator is used as given.
    QCOMPARE(FigureTexts(Language::English, QStringLiteral(",")).depth(JobFigures::revisionDepth(1, 400)),
             QStringLiteral("0,26"));
}

void TestJobFigures::labels_data()
{
    QTest::addColumn<JobFigures>("figures");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    // Title, size, limit, time spent, keystrokes, speed, depth.
    QTest::newRow("nothing taken yet") << JobFigures() << 0 << utf8({"", "-", "-", "-", "-", "-", "-"});
    // In a reset job, fields set to zero show 0 where unset fields show -, and the title is the
    // no-document text.
    JobFigures reset;
    reset.documentTitle = FigureTexts(Language::English, QStringLiteral(".")).noDocument();
    reset.plannedSize = 0;
    reset.keystrokes = 0;
    reset.speed = JobFigures::Speed(0);
    reset.depth = JobFigures::Depth(0.0);
    QTest::newRow("reset, no document en")
        << reset << 1 << utf8({"Document is not selected", "0", "-", "-", "0", "0", "0"});
    // 12000 * 3600 / 3725 s is 11597.3 per hour, shown as 11597. 300 of 12000 is 2.5%. The limit
    // of 1.5/24 day is 90 minutes, and 3725 s is 1 h 2 min 5 s, shown without the seconds.
    JobFigures running;
    running.documentTitle = QStringLiteral("Отчет.docx - Writer");
    running.plannedSize = 12000;
    running.timeLimit = 1.5 / 24;
    running.timeSpentSec = 3725;
    running.keystrokes = 300;
    running.speed = JobFigures::revisionSpeed(12000, 3725);
    running.depth = JobFigures::revisionDepth(300, 12000);
    QTest::newRow("running ru") << running << 0
                                << utf8({"Отчет.docx - Writer", "12000", "1 часов 30 минут", "1 часов 2 минут", "300",
                                         "11597", "2.5"});
    // A default-constructed Speed and a depth with planCnt 0 both show the no-size message, unlike
    // unset fields, which show -.
    running.speed = JobFigures::Speed();
    running.plannedSize = 0;
    running.depth = JobFigures::revisionDepth(300, 0);
    QTest::newRow("no size en") << running << 1
                                << utf8({"Отчет.docx - Writer", "0", "1 hours 30 minutes", "1 hours 2 minutes", "300",
                                         "Reviewed text size is not defined", "Reviewed text size is not defined"});
}

void TestJobFigures::labels()
{
    QFETCH(JobFigures, figures);
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    // The seven label fields are gathered in the same order as the expected columns.
    const ValueLabels shown = FigureTexts(static_cast<Language>(language), QStringLiteral(".")).labels(figures);
    QCOMPARE((QStringList{shown.lApplicationName, shown.lPlanEditCnt, shown.lPlanTime, shown.lTime, shown.lCnt,
                          shown.lSpeed, shown.lCost}),
             texts);
}

QTEST_GUILESS_MAIN(TestJobFigures)
#include "TestJobFigures.moc"
