// Times the export of 10,000 errors of realistic length: WorkbookWriter::write, building the workbook and putting
// it on disk, over several runs. Prints min and median wall and CPU time and the file size; the CPU time shows
// the cost when other programs share the machine.
#include "WorkbookWriter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

QString passage(const QString& phrase, int length)
{
    QString text;
    while (text.size() < length)
        text += phrase;
    text.truncate(length);
    return text;
}

WorkbookSheet sheet(int count)
{
    WorkbookSheet result{QStringLiteral("Годовой отчёт 2025 (Annual report).docx - Word"),
                         QStringLiteral("Перечень ошибок"),
                         {QStringLiteral("Исходный текст"), QStringLiteral("Текст перевода"),
                          QStringLiteral("Текст после редактирования"), QStringLiteral("Тип ошибки"),
                          QStringLiteral("Серьезность ошибки"), QStringLiteral("Повторяемость"),
                          QStringLiteral("Комментарий редактора")},
                         {180, 177, 178, 98, 84, 61, 132},
                         {}};
    const QStringList types{QStringLiteral("Терминология"),
                            QStringLiteral("Точность"),
                            QStringLiteral("Соблюдение глоссария"),
                            QStringLiteral("Орфография и пунктуация"),
                            QStringLiteral("Стилистика"),
                            QStringLiteral("Форматирование"),
                            QStringLiteral("Пропуски")};
    const QStringList severities{QStringLiteral("Преференциальная правка"), QStringLiteral("Критичная"),
                                 QStringLiteral("Значительная"), QStringLiteral("Незначительная")};
    // Every passage differs, so none is shared in the string table; 150 to 400 characters each.
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        result.rows.append(
            {passage(QStringLiteral("The pump (насос) No. %1 shall be installed on a level base. ").arg(n),
                     150 + (i * 37) % 251),
             passage(QStringLiteral("Насос № %1 должен быть установлен на ровном основании (base). ").arg(n),
                     150 + (i * 53) % 251),
             passage(QStringLiteral("Насос № %1 устанавливают на ровное основание. ").arg(n), 150 + (i * 71) % 251),
             types[i % types.size()], severities[i % severities.size()],
             i % 3 == 0 ? std::nullopt : std::optional<bool>(i % 3 == 1),
             passage(QStringLiteral("Комментарий %1: термин «base» переведён неточно. ").arg(n),
                     150 + (i * 89) % 251)});
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Row heights are measured with the cells' font, as in the program; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = 10000;
    const int runs = 7;
    const WorkbookSheet errors = sheet(rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xls"));

    QList<double> times;
    QList<double> cpuTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        const double cpuStart = cpuSeconds();
        timer.start();
        const QString error = WorkbookWriter::write(path, errors);
        times.append(double(timer.nsecsElapsed()) / 1e9);
        cpuTimes.append(cpuSeconds() - cpuStart);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(error));
            return 1;
        }
    }
    // The same without the disk: building the file in memory only.
    QList<double> buildTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray bytes = WorkbookWriter::build(errors);
        buildTimes.append(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(buildTimes.begin(), buildTimes.end());
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("rows %d, runs %d: wall min %.3f s, median %.3f s; CPU min %.3f s, median %.3f s; file %.1f MB "
                "(%lld bytes)\n",
                rows, runs, times.front(), times[runs / 2], cpuTimes.front(), cpuTimes[runs / 2],
                double(QFileInfo(path).size()) / 1e6, static_cast<long long>(QFileInfo(path).size()));
    std::printf("build in memory only: wall min %.3f s, median %.3f s\n", buildTimes.front(), buildTimes[runs / 2]);
    return 0;
}
