// Every text of the language catalogue on the private desktop, for Russian (0), English (1) and a value
// that applies no texts (2, the design texts stay): controls as they hold them, window captions as the
// window system shows them, with nothing appended.
#include "ErrorGrid.h"
#include "ErrorListModel.h"
#include "ErrorListPage.h"
#include "JobTracker.h"
#include "KeystrokeChartView.h"
#include "MemTable.h"
#include "Tdm.h"
#include "TestSession.h"
#include "WindowSystem.h"
#include "X11TestTools.h"
#include "dialogs/TfAbout.h"
#include "dialogs/TfComment.h"
#include "dialogs/TfDialog.h"
#include "dialogs/TfEditCnt.h"
#include "dialogs/TfEditTime.h"
#include "dialogs/TfSelectApplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// The caption of an X window as the window manager reads it.
QString shownCaption(const QWidget* window)
{
    // xprop prints the property as its name followed by = "value". For example,
    // _NET_WM_NAME(UTF8_STRING) = "Time limit" yields Time limit.
    QString output;
    X11TestTools::run(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_NAME")},
                      &output);
    const qsizetype open = output.indexOf(QLatin1Char('"'));
    const qsizetype close = output.lastIndexOf(QLatin1Char('"'));
    return open >= 0 && close > open ? output.mid(open + 1, close - open - 1) : QStringLiteral("<none>");
}
} // namespace

// Data-driven over three language values. builtFor lets consecutive rows of one language share a
// single built session.
class TestCatalogueDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void texts_data();
    void texts();
    void qtOwnTextsFollowRussian();

private:
    void build(int language);
    QString shown(const QString& control);

    // -1 means that no session exists.
    int builtFor = -1;
    Tdm* dm = nullptr;
    WindowSystem* windows = nullptr;
    std::unique_ptr<TestSession> session;
    TfScrivlet* window = nullptr;
};

void TestCatalogueDesktop::initTestCase()
{
    // Captions are read from the X server, so the test refuses to run outside the private desktop.
    QVERIFY2(qEnvironmentVariableIsSet("SCRIVLET_TEST_DESKTOP"), "runs on the private desktop only");
    // As the program sets itself up.
    QCoreApplication::setApplicationName(QStringLiteral("Scrivlet"));
}

void TestCatalogueDesktop::cleanupTestCase()
{
    // A negative language only tears the session down.
    build(-1);
}

// A fresh program in a language: the value 2 must show the design texts, so nothing may have run before.
void TestCatalogueDesktop::build(int language)
{
    // The old session is destroyed first, so two programs never exist at once.
    session.reset();
    window = nullptr;
    builtFor = language;
    if (language < 0)
        return;
    session = std::make_unique<TestSession>(Session::platformWindows());
    window = &session->window();
    dm = &session->data();
    windows = &session->windowSystem();
    // With the tick timer stopped, no periodic pass runs while the texts are compared.
    session->tickTimer().stop();
    // The tables must exist before a row can be appended to the error list.
    dm->createTables();
    // The first showing applies the language of settings.ini; a value that applies nothing must meet the
    // design texts, so that window is only created there.
    if (language == 2)
        window->winId();
    else
        window->show();
    // Shown without waiting, so that the window system holds their captions.
    for (QWidget* dialog : std::initializer_list<QWidget*>{session->forms().fAbout, session->forms().fSelectApplication,
                                                           session->forms().fEditCnt, session->forms().fEditTime,
                                                           session->forms().fComment, session->forms().fDialog})
        dialog->show();
    // After the first showing, which restores the (empty) saved list.
    dm->cdsErrors->append();
    // One error row with TypeErr 1 and Severity 2, so that the listField rows read the lookup
    // names in the grid's first row.
    dm->cdsErrors->setFieldValue(QStringLiteral("TypeErr"), 1);
    dm->cdsErrors->setFieldValue(QStringLiteral("Severity"), 2);
    dm->cdsErrors->post();
    // Runs after every window and the row exist, so each text is replaced in place. For 2 the cast
    // gives a Language value that applies no texts.
    session->Localize(static_cast<Language>(language));
}

QString TestCatalogueDesktop::shown(const QString& control)
{
    // A control is written as name.part. parts.value(1) is empty when there is no dot.
    const QStringList parts = control.split(QLatin1Char('.'));
    const QString& name = parts.first();
    const QString part = parts.value(1);
    auto button = [](QPushButton* b) {
        return b->text();
    };
    // Names that start with 'a' and have no part are the main window's actions.
    if (name.startsWith(QLatin1Char('a')) && part.isEmpty())
        return window->findChild<QAction*>(name)->text();
    // Any part other than title or leftAxis reads the bottom axis.
    if (name == QLatin1String("Chart1")) {
        const KeystrokeChart::Texts& texts = window->findChild<KeystrokeChartView*>(name)->texts();
        if (part == QLatin1String("title"))
            return texts.title;
        return part == QLatin1String("leftAxis") ? texts.leftAxis : texts.bottomAxis;
    }
    // This check comes before the "cl" and 'c' rules because cxTabSheet also starts with 'c'. A
    // name ending in 1 reads tab 0, and any other reads tab 1.
    if (name.startsWith(QLatin1String("cxTabSheet")))
        return session->child<QTabWidget*>("cxPageControl1")->tabText(name.endsWith(QLatin1Char('1')) ? 0 : 1);
    // The column names are checked before the generic 'c' rule; otherwise they would be looked up
    // as labels.
    if (name.startsWith(QLatin1String("cl"))) {
        const QAbstractItemModel* model = window->errorList().cxGrid1->model();
        // A name that is not listed maps to clComment.
        const int column = name == QLatin1String("clSource") ? ErrorListModel::clSource
            : name == QLatin1String("clText")                ? ErrorListModel::clText
            : name == QLatin1String("clEditText")            ? ErrorListModel::clEditText
            : name == QLatin1String("clErrType")             ? ErrorListModel::clErrType
            : name == QLatin1String("clSeverity")            ? ErrorListModel::clSeverity
            : name == QLatin1String("clRepeat")              ? ErrorListModel::clRepeat
                                                             : ErrorListModel::clComment;
        // The list field shows in the names the lookup columns give for the stored ids.
        if (part == QLatin1String("listField"))
            return model->index(0, column).data().toString();
        // Without a part, the column header is returned.
        return model->headerData(column, Qt::Horizontal).toString();
    }
    // Main window controls that remain: names starting with Button are push buttons, and other
    // names starting with 'c', such as cApplicationName, are labels.
    if (name.startsWith(QLatin1String("Button")) || name.startsWith(QLatin1Char('c')))
        return name.startsWith(QLatin1String("Button")) ? window->findChild<QPushButton*>(name)->text()
                                                        : window->findChild<QLabel*>(name)->text();
    // A form name selects that dialog; any other name, such as fScrivlet, selects the main window.
    QWidget* dialog = name == QLatin1String("fEditCnt") ? static_cast<QWidget*>(session->forms().fEditCnt)
        : name == QLatin1String("fEditTime")            ? static_cast<QWidget*>(session->forms().fEditTime)
        : name == QLatin1String("fAbout")               ? static_cast<QWidget*>(session->forms().fAbout)
        : name == QLatin1String("fDialog")              ? static_cast<QWidget*>(session->forms().fDialog)
        : name == QLatin1String("fComment")             ? static_cast<QWidget*>(session->forms().fComment)
        : name == QLatin1String("fSelectApplication")   ? static_cast<QWidget*>(session->forms().fSelectApplication)
                                                        : static_cast<QWidget*>(window);
    // A bare form name compares the caption that the window manager shows, not windowTitle.
    if (part.isEmpty())
        return shownCaption(dialog);
    // Label1 rows exist only for fEditCnt, fEditTime and fComment, so the last cast in the lambda
    // handles fComment.
    if (part == QLatin1String("Label1"))
        return dialog->findChildren<QLabel*>().isEmpty() ? QString() : [&] {
            if (auto* d = qobject_cast<TfEditCnt*>(dialog))
                return d->Label1->text();
            if (auto* d = qobject_cast<TfEditTime*>(dialog))
                return d->Label1->text();
            return qobject_cast<TfComment*>(dialog)->Label1->text();
        }();
    // In each dialog the part names one button; any other part falls back to Button2.
    if (auto* d = qobject_cast<TfSelectApplication*>(dialog))
        return button(part == QLatin1String("bSelect") ? d->bSelect : d->Button2);
    if (auto* d = qobject_cast<TfEditCnt*>(dialog))
        return button(part == QLatin1String("Button1") ? d->Button1 : d->Button2);
    if (auto* d = qobject_cast<TfEditTime*>(dialog))
        return button(part == QLatin1String("Button1") ? d->Button1 : d->Button2);
    if (auto* d = qobject_cast<TfComment*>(dialog))
        return button(part == QLatin1String("Button1") ? d->Button1 : d->Button2);
    if (auto* d = qobject_cast<TfAbout*>(dialog))
        return button(d->Button1);
    // The only form left is TfDialog, which has just Button1.
    return button(qobject_cast<TfDialog*>(dialog)->Button1);
}

void TestCatalogueDesktop::texts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");
    // For each control, the texts expected under the design, Russian and English values.
    struct Row
    {
        const char* control;
        const char* design;
        const char* russian;
        const char* english;
    };
    // clang-format off
    const Row rows[] = {
        {"aSelectDocument", "Выбрать документ...", "Выбрать документ...", "Select document..."},
        {"aEnterSize", "Задать объем редактирования...", "Задать объем редактирования...", "Enter size of reviewed text..."},
        {"aEnterTime", "Задать время работы...", "Задать лимит времени работы...", "Enter time limit..."},
        {"aStart", "Старт", "Старт", "Start"},
        {"aPause", "Пауза", "Пауза", "Pause"},
        {"aStop", "Стоп", "Стоп", "Stop"},
        {"aReport", "Отчет", "Отчет", "Report"},
        {"aJobs", "Работы...", "Работы...", "Jobs..."},
        {"aAbout", "О программе...", "О программе...", "About..."},
        {"aClose", "Выход", "Выход", "Exit"},
        {"cApplicationName", "Название приложения:", "Имя файла - Приложение", "File name - Application"},
        {"cPlanVolume", "Запланированный объем редактирования:", "Объем редактируемого текста, символов:", "Size of reviewed text [chars]:"},
        {"cPlanTime", "Запланированное время работы:", "Лимит времени работы:", "Time limit:"},
        {"cTime", "На работу с документом затрачено:", "На работу с документом затрачено:", "Time spent:"},
        {"cSpeed", "Скорость редактирования:", "Скорость редактирования, символов/час:", "Revision speed [chars/h]:"},
        {"cCnt", "Количество нажатий:", "Количество значимых нажатий:", "Number of useful keystrokes:"},
        {"cCost", "Оценка качества перевода:", "Глубина редактирования, %:", "Revision depth [%]:"},
        {"Chart1.title", "Скорость редактирования символов в минуту", "Количество значимых нажатий в минуту", "Number of useful keystrokes per minute"},
        {"Chart1.leftAxis", "Нажатия", "Нажатия", "Keystrokes"},
        {"Chart1.bottomAxis", "Минуты", "Минуты", "Minutes"},
        {"cxTabSheet1", "Основные", "Общие", "Common"},
        {"cxTabSheet2", "Перечень ошибок", "Перечень ошибок", "List of errors"},
        {"clSource", "Source", "Исходный текст", "Source Text"},
        {"clText", "Text", "Текст перевода", "Target Text"},
        {"clEditText", "EditText", "Текст после редактирования", "Replaced with"},
        {"clErrType", "TypeErr", "Тип ошибки", "Type of Error"},
        {"clSeverity", "Severity", "Серьезность ошибки", "Severity"},
        {"clRepeat", "Repeat", "Повторяемость", "Recurrence"},
        {"clComment", "Comment", "Комментарий редактора", "Reviewer's Comment"},
        {"Button8", "Добавить", "Добавить", "Add"},
        {"Button7", "Изменить", "Изменить", "Edit"},
        {"Button6", "Удалить", "Удалить", "Delete"},
        {"Button9", "Экспорт", "Экспорт", "Export"},
        {"clErrType.listField", "Терминология", "Терминология", "Terminology"},
        {"clSeverity.listField", "Критичная", "Критичная", "Critical"},
        {"fEditCnt", "Задать объем редактирования", "Задать объем редактируемого текста", "Size of reviewed text "},
        {"fEditCnt.Label1", "Введите количество символов редактируемого текста с пробелами:", "Введите количество символов редактируемого текста с пробелами:", "Please enter the number of chars in the reviewed text including spaces:"},
        {"fEditCnt.Button1", "Отмена", "Отмена", "Cancel"},
        {"fEditCnt.Button2", "Применить", "Применить", "Apply"},
        {"fEditTime", "Задать время работы", "Лимит времени работы", "Time limit"},
        {"fEditTime.Label1", "Введите требуемое время для редактирования:", "Введите требуемое время для редактирования [чч:мм]:", "Please set the time limit required for work [hh:mm]:"},
        {"fEditTime.Button1", "Отмена", "Отмена", "Cancel"},
        {"fEditTime.Button2", "Применить", "Применить", "Apply"},
        {"fAbout", "О программе...", "О программе...", "About..."},
        {"fAbout.Button1", "Закрыть", "Закрыть", "Close"},
        {"fDialog.Button1", "Закрыть", "Закрыть", "Close"},
        {"fComment", "Комментарий редактора", "Комментарии редактора", "Editor\u2019s Notes"},
        {"fComment.Label1", "Комментарий редактора", "Дайте общее заключение о качестве отредактированного текста", "Please, provide overall conclusion on the quality of the reviewed text"},
        {"fComment.Button1", "Отмена", "Отмена", "Cancel"},
        {"fComment.Button2", "Применить", "Применить", "Apply"},
        {"fSelectApplication", "Выберите приложение", "Выбрать документ...", "Select document..."},
        {"fSelectApplication.bSelect", "Выбрать", "Выбрать", "Select"},
        {"fSelectApplication.Button2", "Отмена", "Отмена", "Cancel"},
        // Never touched by the catalogue.
        {"fScrivlet", "Scrivlet", "Scrivlet", "Scrivlet"},
        {"fDialog", "Scrivlet", "Scrivlet", "Scrivlet"},
    };
    // clang-format on
    for (int language : {0, 1, 2}) {
        // Rows are added language by language, so texts() builds only three sessions for all the
        // rows.
        for (const Row& row : rows) {
            // 0 selects the Russian text, 1 the English text, and 2 the design text.
            const char* text = language == 0 ? row.russian : language == 1 ? row.english : row.design;
            // Tags read like "1 aStart". The expected text is decoded as UTF-8 because it holds
            // Cyrillic and a typographic apostrophe.
            QTest::addRow("%d %s", language, row.control)
                << language << QString::fromLatin1(row.control) << QString::fromUtf8(text);
        }
    }
}

void TestCatalogueDesktop::texts()
{
    QFETCH(int, language);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    // The session is rebuilt only when the language changes between rows.
    if (builtFor != language)
        build(language);
    // Polls for up to 10 s because captions reach the window manager asynchronously.
    QTRY_COMPARE_WITH_TIMEOUT(shown(control), expected, 10000);
}

void TestCatalogueDesktop::qtOwnTextsFollowRussian()
{
    build(1);
    // Qt's own Cancel text under English serves as the baseline.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    session->Localize(Language::Russian);
    // Russian must change Qt's own texts as well.
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != cancel);
    // The value that applies no texts must give Qt's own texts back.
    session->Localize(static_cast<Language>(2));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // Switching from Russian to English must also give the baseline back.
    session->Localize(Language::Russian);
    session->Localize(Language::English);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

QTEST_MAIN(TestCatalogueDesktop)
#include "TestCatalogueDesktop.moc"
