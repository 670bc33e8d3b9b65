/*
 * Holds a fixed table of control texts keyed by control name, each row carrying a design, a
 * Russian and an English text, and answers two kinds of lookup into it. The table is a
 * function-local static built on first use and shared by both lookups. text filters by language
 * first and then by key, returning the Russian or English entry. design returns the first entry
 * whatever the language, and an empty string for keys the table does not hold.
 */
#include "LanguageCatalogue.h"

#include <QHash>

namespace {
// One catalogue row: the three texts of a control, in the same order as each brace-enclosed triple
// in the table below, so the position of a string in an initializer decides which field it fills.
struct Texts
{
    // The text the control carries before any language is applied; several rows, such as
    // aStart.continue and the error-list column captions, leave it as an empty QString, and design
    // then returns it empty.
    QString design;
    // Picked by text when the language is Language::Russian.
    QString russian;
    // Picked by text for the other language that passes applies.
    QString english;
};

// A function-local static: the hash is built on the first call, C++ makes that initialisation run
// once even with concurrent callers, and every later call returns the same object, so no lookup
// rebuilds it.
const QHash<QString, Texts>& catalogue()
{
    // Row order in this initializer does not affect lookup. The two listField rows hold field
    // names, rus for the design and Russian texts and eng for English, rather than captions; these
    // are the same names the error editor passes as the shown field of its lookup lists.
    static const QHash<QString, Texts> table = {
        // Actions: also the captions of the navigation links and the tray menu.
        {QStringLiteral("aSelectDocument"),
         {QStringLiteral("Выбрать документ..."), QStringLiteral("Выбрать документ..."),
          QStringLiteral("Select document...")}},
        {QStringLiteral("aEnterSize"),
         {QStringLiteral("Задать объем редактирования..."), QStringLiteral("Задать объем редактирования..."),
          QStringLiteral("Enter size of reviewed text...")}},
        {QStringLiteral("aEnterTime"),
         {QStringLiteral("Задать время работы..."), QStringLiteral("Задать лимит времени работы..."),
          QStringLiteral("Enter time limit...")}},
        {QStringLiteral("aStart"), {QStringLiteral("Старт"), QStringLiteral("Старт"), QStringLiteral("Start")}},
        {QStringLiteral("aStart.continue"),
         {QString(), QStringLiteral("Возобновить работу"), QStringLiteral("Continue work")}},
        {QStringLiteral("aPause"), {QStringLiteral("Пауза"), QStringLiteral("Пауза"), QStringLiteral("Pause")}},
        {QStringLiteral("aStop"), {QStringLiteral("Стоп"), QStringLiteral("Стоп"), QStringLiteral("Stop")}},
        {QStringLiteral("aReport"), {QStringLiteral("Отчет"), QStringLiteral("Отчет"), QStringLiteral("Report")}},
        {QStringLiteral("aJobs"),
         {QStringLiteral("Работы..."), QStringLiteral("Работы..."), QStringLiteral("Jobs...")}},
        {QStringLiteral("aAbout"),
         {QStringLiteral("О программе..."), QStringLiteral("О программе..."), QStringLiteral("About...")}},
        {QStringLiteral("aClose"), {QStringLiteral("Выход"), QStringLiteral("Выход"), QStringLiteral("Exit")}},

        // Tab "Common".
        {QStringLiteral("cApplicationName"),
         {QStringLiteral("Название приложения:"), QStringLiteral("Имя файла - Приложение"),
          QStringLiteral("File name - Application")}},
        {QStringLiteral("cPlanVolume"),
         {QStringLiteral("Запланированный объем редактирования:"),
          QStringLiteral("Объем редактируемого текста, символов:"), QStringLiteral("Size of reviewed text [chars]:")}},
        {QStringLiteral("cPlanTime"),
         {QStringLiteral("Запланированное время работы:"), QStringLiteral("Лимит времени работы:"),
          QStringLiteral("Time limit:")}},
        {QStringLiteral("cTime"),
         {QStringLiteral("На работу с документом затрачено:"), QStringLiteral("На работу с документом затрачено:"),
          QStringLiteral("Time spent:")}},
        {QStringLiteral("cSpeed"),
         {QStringLiteral("Скорость редактирования:"), QStringLiteral("Скорость редактирования, символов/час:"),
          QStringLiteral("Revision speed [chars/h]:")}},
        {QStringLiteral("cCnt"),
         {QStringLiteral("Количество нажатий:"), QStringLiteral("Количество значимых нажатий:"),
          QStringLiteral("Number of useful keystrokes:")}},
        {QStringLiteral("cCost"),
         {QStringLiteral("Оценка качества перевода:"), QStringLiteral("Глубина редактирования, %:"),
          QStringLiteral("Revision depth [%]:")}},
        {QStringLiteral("Chart1.title"),
         {QStringLiteral("Скорость редактирования символов в минуту"),
          QStringLiteral("Количество значимых нажатий в минуту"),
          QStringLiteral("Number of useful keystrokes per minute")}},
        {QStringLiteral("Chart1.leftAxis"),
         {QStringLiteral("Нажатия"), QStringLiteral("Нажатия"), QStringLiteral("Keystrokes")}},
        {QStringLiteral("Chart1.bottomAxis"),
         {QStringLiteral("Минуты"), QStringLiteral("Минуты"), QStringLiteral("Minutes")}},
        {QStringLiteral("cxTabSheet1"),
         {QStringLiteral("Основные"), QStringLiteral("Общие"), QStringLiteral("Common")}},

        // Tab "List of errors".
        {QStringLiteral("cxTabSheet2"),
         {QStringLiteral("Перечень ошибок"), QStringLiteral("Перечень ошибок"), QStringLiteral("List of errors")}},
        {QStringLiteral("clSource"), {QString(), QStringLiteral("Исходный текст"), QStringLiteral("Source Text")}},
        {QStringLiteral("clText"), {QString(), QStringLiteral("Текст перевода"), QStringLiteral("Target Text")}},
        {QStringLiteral("clEditText"),
         {QString(), QStringLiteral("Текст после редактирования"), QStringLiteral("Replaced with")}},
        {QStringLiteral("clErrType"), {QString(), QStringLiteral("Тип ошибки"), QStringLiteral("Type of Error")}},
        {QStringLiteral("clSeverity"), {QString(), QStringLiteral("Серьезность ошибки"), QStringLiteral("Severity")}},
        {QStringLiteral("clRepeat"), {QString(), QStringLiteral("Повторяемость"), QStringLiteral("Recurrence")}},
        {QStringLiteral("clComment"),
         {QString(), QStringLiteral("Комментарий редактора"), QStringLiteral("Reviewer's Comment")}},
        {QStringLiteral("clErrType.listField"), {QStringLiteral("rus"), QStringLiteral("rus"), QStringLiteral("eng")}},
        {QStringLiteral("clSeverity.listField"), {QStringLiteral("rus"), QStringLiteral("rus"), QStringLiteral("eng")}},
        {QStringLiteral("Button8"), {QStringLiteral("Добавить"), QStringLiteral("Добавить"), QStringLiteral("Add")}},
        {QStringLiteral("Button7"), {QStringLiteral("Изменить"), QStringLiteral("Изменить"), QStringLiteral("Edit")}},
        {QStringLiteral("Button6"), {QStringLiteral("Удалить"), QStringLiteral("Удалить"), QStringLiteral("Delete")}},
        {QStringLiteral("Button9"), {QStringLiteral("Экспорт"), QStringLiteral("Экспорт"), QStringLiteral("Export")}},

        // Dialogs.
        {QStringLiteral("fEditCnt"),
         {QStringLiteral("Задать объем редактирования"), QStringLiteral("Задать объем редактируемого текста"),
          QStringLiteral("Size of reviewed text ")}},
        {QStringLiteral("fEditCnt.Label1"),
         {QStringLiteral("Введите количество символов редактируемого текста с пробелами:"),
          QStringLiteral("Введите количество символов редактируемого текста с пробелами:"),
          QStringLiteral("Please enter the number of chars in the reviewed text including spaces:")}},
        {QStringLiteral("fEditCnt.Button1"),
         {QStringLiteral("Отмена"), QStringLiteral("Отмена"), QStringLiteral("Cancel")}},
        {QStringLiteral("fEditCnt.Button2"),
         {QStringLiteral("Применить"), QStringLiteral("Применить"), QStringLiteral("Apply")}},
        {QStringLiteral("fEditTime"),
         {QStringLiteral("Задать время работы"), QStringLiteral("Лимит времени работы"), QStringLiteral("Time limit")}},
        {QStringLiteral("fEditTime.Label1"),
         {QStringLiteral("Введите требуемое время для редактирования:"),
          QStringLiteral("Введите требуемое время для редактирования [чч:мм]:"),
          QStringLiteral("Please set the time limit required for work [hh:mm]:")}},
        {QStringLiteral("fEditTime.Button1"),
         {QStringLiteral("Отмена"), QStringLiteral("Отмена"), QStringLiteral("Cancel")}},
        {QStringLiteral("fEditTime.Button2"),
         {QStringLiteral("Применить"), QStringLiteral("Применить"), QStringLiteral("Apply")}},
        {QStringLiteral("fAbout"),
         {QStringLiteral("О программе..."), QStringLiteral("О программе..."), QStringLiteral("About...")}},
        {QStringLiteral("fAbout.Button1"),
         {QStringLiteral("Закрыть"), QStringLiteral("Закрыть"), QStringLiteral("Close")}},
        {QStringLiteral("fDialog.Button1"),
         {QStringLiteral("Закрыть"), QStringLiteral("Закрыть"), QStringLiteral("Close")}},
        {QStringLiteral("fComment"),
         {QStringLiteral("Комментарий редактора"), QStringLiteral("Комментарии редактора"),
          QStringLiteral("Editor\u2019s Notes")}},
        {QStringLiteral("fComment.Label1"),
         {QStringLiteral("Комментарий редактора"),
          QStringLiteral("Дайте общее заключение о качестве отредактированного текста"),
          QStringLiteral("Please, provide overall conclusion on the quality of the reviewed text")}},
        {QStringLiteral("fComment.Button1"),
         {QStringLiteral("Отмена"), QStringLiteral("Отмена"), QStringLiteral("Cancel")}},
        {QStringLiteral("fComment.Button2"),
         {QStringLiteral("Применить"), QStringLiteral("Применить"), QStringLiteral("Apply")}},
        {QStringLiteral("fSelectApplication"),
         {QStringLiteral("Выберите приложение"), QStringLiteral("Выбрать документ..."),
          QStringLiteral("Select document...")}},
        {QStringLiteral("fSelectApplication.bSelect"),
         {QStringLiteral("Выбрать"), QStringLiteral("Выбрать"), QStringLiteral("Select")}},
        {QStringLiteral("fSelectApplication.Button2"),
         {QStringLiteral("Отмена"), QStringLiteral("Отмена"), QStringLiteral("Cancel")}},
    };
    // Returned by reference: the static outlives every caller, so a lookup makes no copy of the
    // table.
    return table;
}
} // namespace

// Two filters, each able to end in nullopt: the language check, then the key lookup. Example:
// text("aStop", Language::English) passes applies, finds the row and returns its third string; a
// key the table lacks returns nullopt after the lookup.
std::optional<QString> LanguageCatalogue::text(const QString& key, Language language)
{
    // Checked before the lookup, so a language outside the catalogue never reaches the row
    // selection below, where anything other than Russian would fall through to the English text.
    if (!applies(language))
        return std::nullopt;
    // constFind leaves the shared const table as it is and costs one hash lookup; comparing with
    // constEnd tells an absent key apart from a present row.
    const auto found = catalogue().constFind(key);
    if (found == catalogue().constEnd())
        return std::nullopt;
    // Only the two applying languages get here, so the ternary covers both: whatever is not
    // Russian takes the English text.
    return language == Language::Russian ? found->russian : found->english;
}

QString LanguageCatalogue::design(const QString& key)
{
    // QHash::value gives a default-constructed Texts for a missing key, so design returns an empty
    // string both for unknown keys and for rows whose design text is empty, and the caller cannot
    // tell these apart.
    return catalogue().value(key).design;
}
