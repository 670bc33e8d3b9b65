/*
 * Builds a Russian and an English table of the program's texts field by field, and of() hands out
 * one shared, unchanging copy of each. Both tables set their fields in the same order. A field
 * added to SystemTexts needs a line in russian() and in english(), or it stays an empty text in
 * the table that lacks it. A text that takes values holds them as %1, %2 and %3, and both
 * languages of one text take the same ones.
 */
#include "SystemTexts.h"

#include "CompanyInfo.h"

namespace {

// Every field of the struct is set here, group by group in the struct's order.
SystemTexts russian()
{
    SystemTexts t;
    t.notDefined = QStringLiteral("Не задан размер редактируемого текста");
    // Hours and minutes carry their own spaces, so 2 and 15 read as "2 часов 15 минут" here and as
    // "2 hours 15 minutes" in English.
    t.hours = QStringLiteral(" часов ");
    t.minutes = QStringLiteral(" минут");
    t.trayHint = QStringLiteral("На работу с документом затрачено %1");
    t.noDocument = QStringLiteral("Документ не выбран");
    t.timerStarted = QStringLiteral("Таймер запущен");
    t.timerStopped = QStringLiteral("Таймер остановлен");
    t.fifteenMinutesLeft = QStringLiteral("Осталось 15 минут.");
    t.timeIsUp = QStringLiteral("Время истекло");
    // %1 takes the elapsed time.
    t.onHold = QStringLiteral("Учет времени приостановлен. Текущее значение: %1");

    // The 30 seconds are only part of the wording. Nothing in this table ties them to a retry
    // interval, so the text and the interval must be changed together.
    t.saveFailed = QStringLiteral("Работа не сохранена: %1. Новая попытка через 30 секунд.");
    // %1 takes the name the unread file was kept under.
    t.setAside = QStringLiteral("Файл не читался и сохранён как %1.");
    // %1 takes the reason, set in parentheses in both languages.
    t.archiveFailed = QStringLiteral("Работа не помещена в архив (%1) и остается текущей.");
    t.archivedJobDamaged = QStringLiteral("Работа в архиве повреждена: %1");
    t.hooksUnavailable
        = QStringLiteral("Нажатия не могут учитываться: библиотека перехвата ввода ScrivletHook не загружена.");
    // Nine column names form the header of the exported CSV, in the order the columns are written.
    // The English list has the same nine in the same order, so a column added to one list belongs
    // in the other too.
    t.archiveColumns = {QStringLiteral("Документ"),
                        QStringLiteral("Дата"),
                        QStringLiteral("Объем"),
                        QStringLiteral("Время"),
                        QStringLiteral("Нажатия"),
                        QStringLiteral("Глубина, %"),
                        QStringLiteral("Скорость, символов/час"),
                        QStringLiteral("Ошибки"),
                        QStringLiteral("Баллы на 1000 символов")};

    t.jobsTitle = QStringLiteral("Работы");
    // Six headers for the jobs dialog's table, matched one to one by the English list.
    t.jobsColumns = {QStringLiteral("Документ"), QStringLiteral("Дата"),   QStringLiteral("Затрачено"),
                     QStringLiteral("Нажатия"),  QStringLiteral("Ошибки"), QStringLiteral("Качество")};
    t.jobsOpen = QStringLiteral("Открыть");
    t.jobsDelete = QStringLiteral("Удалить");
    t.jobsExport = QStringLiteral("Экспорт CSV...");
    t.jobsClose = QStringLiteral("Закрыть");
    t.jobDamaged = QStringLiteral("повреждена");
    t.deleteJobQuestion = QStringLiteral("Удалить работу \"%1\" из архива?");

    // %1 is the file name; in fileNotSaved, %2 is the reason.
    t.replaceFile = QStringLiteral("Файл «%1» уже существует. Заменить его?");
    t.fileNotSaved = QStringLiteral("Не удалось сохранить файл «%1»: %2");
    t.errorEditTitle = QStringLiteral("Редактирование ошибки");
    t.errorSource = QStringLiteral("Исходный текст");
    t.errorTarget = QStringLiteral("Текст перевода");
    t.errorReplaced = QStringLiteral("Текст после редактирования");
    t.errorType = QStringLiteral("Тип ошибки");
    t.errorSeverity = QStringLiteral("Серьезность ошибки");
    t.errorRecurrence = QStringLiteral("Повторяемость");
    t.errorComment = QStringLiteral("Комментарий редактора");
    t.errorAccept = QStringLiteral("Принять");
    t.errorCancel = QStringLiteral("Отмена");

    // ErrorListModel::repeatText picks these words to show a recurrence in the workbook.
    t.yes = QStringLiteral("Да");
    t.no = QStringLiteral("Нет");

    // These are three forms of the word for points, each with a leading space so it can follow a
    // number directly. Russian changes the word by count, as in 1 балл, 3 балла and 5 баллов.
    // English uses one form for a single point and "points" for both other forms.
    t.pointOne = QStringLiteral(" балл");
    t.pointFew = QStringLiteral(" балла");
    t.pointMany = QStringLiteral(" баллов");
    // qualityLine takes three values, %2 being the points per 1000 characters. qualityLineNoSize
    // is the shorter form and takes two.
    t.qualityLine = QStringLiteral("Качество: %1, %2 на 1000 знаков, %3");
    t.qualityLineNoSize = QStringLiteral("Качество: %1. %2");
    // These lower-case verdicts fit inside qualityLine. qualityPass and qualityFail below are the
    // capitalised ones for the table.
    t.qualityPassed = QStringLiteral("принято");
    t.qualityFailed = QStringLiteral("не принято");
    t.qualityTitle = QStringLiteral("Оценка качества");
    t.qualityCorner = QStringLiteral("Тип ошибки / Серьезность");
    t.qualityTotal = QStringLiteral("Итого");
    t.qualityNotSet = QStringLiteral("Не указано");
    t.qualityWeight = QStringLiteral("Вес");
    t.qualityPenalty = QStringLiteral("Штрафные баллы");
    t.qualityErrors = QStringLiteral("Ошибок");
    t.qualitySize = QStringLiteral("Размер текста, знаков");
    t.qualityScore = QStringLiteral("Баллов на 1000 знаков");
    t.qualityPassMark = QStringLiteral("Порог приемки на 1000 знаков");
    t.qualityVerdict = QStringLiteral("Итог");
    t.qualityPass = QStringLiteral("Принято");
    t.qualityFail = QStringLiteral("Не принято");

    t.reportHeader = QStringLiteral("Отчет о работе редактора");
    t.errorsTitle = QStringLiteral("Перечень ошибок");
    // A Qt resource path beginning with ":/", so the logo is read from the program's compiled
    // resources. Each language names its own file.
    t.reportLogo = QStringLiteral(":/report/logo-ru.svg");
    // The name comes from CompanyInfo in the matching language, not from a literal.
    t.companyName = CompanyInfo::nameRussian();
    // This text takes three values: the company, the telephone and the web address, as the
    // struct's comment names them, separated by the bullet character U+2219. The \r ends that
    // first part, and the list of services follows it.
    t.reportFooter = QStringLiteral("%1 \u2219 Тел./факс: %2 \u2219 %3\rписьменный перевод | устный перевод | "
                                    "локализация сайтов и ПО | верстка | консульская легализация и апостиль");

    // Ends with its own space, so the number follows directly.
    t.phone = QStringLiteral("Тел. ");

    t.previewTitle = QStringLiteral("Предварительный просмотр");
    t.print = QStringLiteral("Печать");
    t.pageSetup = QStringLiteral("Параметры страницы");
    t.zoomIn = QStringLiteral("Увеличить");
    t.zoomOut = QStringLiteral("Уменьшить");
    t.fitWidth = QStringLiteral("По ширине");
    t.firstPage = QStringLiteral("Первая страница");
    t.previousPage = QStringLiteral("Предыдущая страница");
    t.nextPage = QStringLiteral("Следующая страница");
    t.lastPage = QStringLiteral("Последняя страница");
    t.exportMenu = QStringLiteral("Экспорт");
    t.exportPdf = QStringLiteral("Экспорт в PDF...");
    t.exportPng = QStringLiteral("Экспорт страниц в PNG...");
    t.exportSvg = QStringLiteral("Экспорт страниц в SVG...");
    t.quality = QStringLiteral("Качество");
    t.qualityTip = QStringLiteral("Оценка качества в конце отчета");
    t.moreCommands = QStringLiteral("Другие команды");
    // %1 takes the printer's name; printRefused also takes the reason as %2.
    t.printNotStarted = QStringLiteral("Не удалось начать печать на «%1».");
    t.printRefused = QStringLiteral("Принтер «%1» не принял задание: %2");
    // %1 is the current page and %2 the page count.
    t.pageOfPages = QStringLiteral("Страница %1 из %2");
    return t;
}

// Sets the same fields as russian(), in the same order, so the two tables can be compared line by
// line.
SystemTexts english()
{
    SystemTexts t;
    t.notDefined = QStringLiteral("Reviewed text size is not defined");
    t.hours = QStringLiteral(" hours ");
    t.minutes = QStringLiteral(" minutes");
    t.trayHint = QStringLiteral("%1 was spent on work.");
    t.noDocument = QStringLiteral("Document is not selected");
    t.timerStarted = QStringLiteral("The timer has started");
    t.timerStopped = QStringLiteral("The timer has stopped automatically");
    t.fifteenMinutesLeft = QStringLiteral("15 minutes left.");
    t.timeIsUp = QStringLiteral("Time is up!");
    t.onHold = QStringLiteral("Time tracking is on hold. Time elapsed: %1");

    t.saveFailed = QStringLiteral("The job could not be saved: %1. Trying again in 30 seconds.");
    t.setAside = QStringLiteral("A file did not load and was kept as %1.");
    t.archiveFailed = QStringLiteral("The job could not be archived (%1); it stays the current job.");
    t.archivedJobDamaged = QStringLiteral("The archived job is damaged: %1");
    t.hooksUnavailable
        = QStringLiteral("Keystrokes cannot be counted: the input hook library ScrivletHook could not be loaded.");
    t.archiveColumns = {QStringLiteral("Document"),
                        QStringLiteral("Date"),
                        QStringLiteral("Size"),
                        QStringLiteral("Time"),
                        QStringLiteral("Keystrokes"),
                        QStringLiteral("Depth [%]"),
                        QStringLiteral("Speed [chars/h]"),
                        QStringLiteral("Errors"),
                        QStringLiteral("Points per 1,000 chars")};

    t.jobsTitle = QStringLiteral("Jobs");
    t.jobsColumns = {QStringLiteral("Document"),   QStringLiteral("Date"),   QStringLiteral("Time spent"),
                     QStringLiteral("Keystrokes"), QStringLiteral("Errors"), QStringLiteral("Quality")};
    t.jobsOpen = QStringLiteral("Open");
    t.jobsDelete = QStringLiteral("Delete");
    t.jobsExport = QStringLiteral("Export CSV...");
    t.jobsClose = QStringLiteral("Close");
    t.jobDamaged = QStringLiteral("damaged");
    t.deleteJobQuestion = QStringLiteral("Delete the job \"%1\" from the archive?");

    t.replaceFile = QStringLiteral("The file \"%1\" already exists. Replace it?");
    t.fileNotSaved = QStringLiteral("The file \"%1\" could not be saved: %2");
    t.errorEditTitle = QStringLiteral("Error edit");
    t.errorSource = QStringLiteral("Source Text");
    t.errorTarget = QStringLiteral("Target Text");
    t.errorReplaced = QStringLiteral("Replaced with");
    t.errorType = QStringLiteral("Type of Error");
    t.errorSeverity = QStringLiteral("Severity");
    t.errorRecurrence = QStringLiteral("Recurrence");
    t.errorComment = QStringLiteral("Reviewer's Comment");
    t.errorAccept = QStringLiteral("Accept");
    t.errorCancel = QStringLiteral("Cancel");

    t.yes = QStringLiteral("Yes");
    t.no = QStringLiteral("No");

    t.pointOne = QStringLiteral(" point");
    t.pointFew = QStringLiteral(" points");
    // The few and many forms share "points", since English has a single plural.
    t.pointMany = QStringLiteral(" points");
    t.qualityLine = QStringLiteral("Quality: %1, %2 per 1,000 characters, %3");
    t.qualityLineNoSize = QStringLiteral("Quality: %1. %2");
    t.qualityPassed = QStringLiteral("pass");
    t.qualityFailed = QStringLiteral("fail");
    t.qualityTitle = QStringLiteral("Quality score");
    t.qualityCorner = QStringLiteral("Type of error / Severity");
    t.qualityTotal = QStringLiteral("Total");
    t.qualityNotSet = QStringLiteral("Not set");
    t.qualityWeight = QStringLiteral("Weight");
    t.qualityPenalty = QStringLiteral("Penalty points");
    t.qualityErrors = QStringLiteral("Errors");
    t.qualitySize = QStringLiteral("Text size, characters");
    t.qualityScore = QStringLiteral("Points per 1,000 characters");
    t.qualityPassMark = QStringLiteral("Pass mark per 1,000 characters");
    t.qualityVerdict = QStringLiteral("Verdict");
    t.qualityPass = QStringLiteral("Pass");
    t.qualityFail = QStringLiteral("Fail");

    // U+2019 is the typographic apostrophe.
    t.reportHeader = QStringLiteral("Editor\u2019s Report");
    t.errorsTitle = QStringLiteral("List of errors");
    t.reportLogo = QStringLiteral(":/report/logo-en.svg");
    t.companyName = CompanyInfo::nameEnglish();
    t.reportFooter
        = QStringLiteral("%1 \u2219 T./Fax %2 \u2219 %3\rTranslation | Consecutive Interpreting | "
                         "Simultaneous Interpreting | Localisation | DTP | Consular legalization and apostille");

    t.phone = QStringLiteral("Phone: ");

    t.previewTitle = QStringLiteral("Preview");
    t.print = QStringLiteral("Print");
    t.pageSetup = QStringLiteral("Page Setup");
    t.zoomIn = QStringLiteral("Zoom In");
    t.zoomOut = QStringLiteral("Zoom Out");
    t.fitWidth = QStringLiteral("Fit Width");
    t.firstPage = QStringLiteral("First Page");
    t.previousPage = QStringLiteral("Previous Page");
    t.nextPage = QStringLiteral("Next Page");
    t.lastPage = QStringLiteral("Last Page");
    t.exportMenu = QStringLiteral("Export");
    t.exportPdf = QStringLiteral("Export to PDF...");
    t.exportPng = QStringLiteral("Export Pages to PNG...");
    t.exportSvg = QStringLiteral("Export Pages to SVG...");
    t.quality = QStringLiteral("Quality");
    t.qualityTip = QStringLiteral("Quality score at the end of the report");
    t.moreCommands = QStringLiteral("More commands");
    t.printNotStarted = QStringLiteral("Printing to \"%1\" could not start.");
    t.printRefused = QStringLiteral("The printer \"%1\" refused the job: %2");
    t.pageOfPages = QStringLiteral("Page %1 of %2");
    return t;
}

} // namespace

// Control passes both declarations on the first call, so both tables are built then, whatever the
// language. C++ makes that first initialisation thread-safe, and the returned reference stays
// valid until the program ends.
const SystemTexts& SystemTexts::of(Language language)
{
    static const SystemTexts ru = russian();
    static const SystemTexts en = english();
    // Only Russian picks the Russian table. English and any other stored number, say a 7 from a
    // hand-edited file, get the English one.
    return language == Language::Russian ? ru : en;
}
