// The real main window, offscreen, with the clock stopped: changes the error list through its buttons and
// the error editor, says so on stdout and waits to be killed. TestListKill kills it with SIGKILL.
//
//   scrivlet-listkiller --accept <source>   Add, fill, Accept
//   scrivlet-listkiller --edit <source>     Edit the first error, give it a new source, Accept
//   scrivlet-listkiller --delete            Delete the first error
//   scrivlet-listkiller --list              print the sources of the restored list, one a line, and end
#include "ErrorGrid.h"
#include "ErrorListCommands.h"
#include "ErrorListPage.h"
#include "MemTable.h"
#include "Tdm.h"
#include "TestSession.h"
#include "TfErrorEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {
void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

bool acceptIn(ErrorListPage& page, const QString& source)
{
    auto* editor = dynamic_cast<TfErrorEdit*>(page.commands().fErrorEdit());
    if (!editor)
        return false;
    editor->eSource->setPlainText(source);
    editor->lcbTypeErr->setCurrentIndex(1);
    editor->lcbSeverity->setCurrentIndex(2);
    QTest::mouseClick(editor->Button2, Qt::LeftButton);
    return !page.commands().fErrorEdit();
}
} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);

    TestSession session;
    TfScrivlet& window = session.window();
    ErrorListPage& page = window.errorList();
    Tdm& dm = session.data();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    MemTable& list = *dm.cdsErrors;

    if (mode == QLatin1String("--list")) {
        for (int row = 0; row < list.recordCount(); ++row)
            say(list.value(row, 0).toString());
        // Ends without closing: a close would save, and this run only looks.
        std::_Exit(0);
    }
    bool done = false;
    if (mode == QLatin1String("--accept")) {
        QTest::mouseClick(page.Button8, Qt::LeftButton);
        done = acceptIn(page, args.value(2));
    } else if (mode == QLatin1String("--edit")) {
        page.cxGrid1->selectRow(0);
        list.first();
        QTest::mouseClick(page.Button7, Qt::LeftButton);
        done = acceptIn(page, args.value(2));
    } else if (mode == QLatin1String("--delete")) {
        page.cxGrid1->selectRow(0);
        list.first();
        QTest::mouseClick(page.Button6, Qt::LeftButton);
        done = true;
    }
    if (!done) {
        say(QStringLiteral("failed"));
        return 2;
    }
    say(QStringLiteral("changed %1").arg(list.recordCount()));
    // Nothing more happens here until the kill: no tick saves, no close.
    return app.exec();
}
