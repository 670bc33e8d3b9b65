#include "TfScrivlet.h"

#include "AccessibleFactory.h"
#include "ErrorEditor.h"
#include "ErrorGrid.h"
#include "ErrorListCommands.h"
#include "ErrorListPage.h"
#include "ImageLists.h"
#include "JobFiguresPage.h"
#include "LanguageCatalogue.h"
#include "NavBar.h"
#include "StoreStatusLine.h"
#include "TrayHost.h"
#include "ValueLabels.h"
#include "WindowSystem.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace {
constexpr int navBarWidth = NavBar::barWidth;

QString catalogueText(const QString& key, Language lang)
{
    return LanguageCatalogue::text(key, lang).value_or(QString());
}

QFont tahoma(bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}
} // namespace

TfScrivlet::TfScrivlet(Tdm& dm, WindowSystem& windows, std::function<Language()> language, QWidget* parent)
    : QWidget(parent)
    , windows(windows)
    , language(std::move(language))
{
    setObjectName(QStringLiteral("fScrivlet"));
    setWindowTitle(QStringLiteral("Scrivlet"));
    setWindowIcon(ImageLists::ImageList1());
    // Tahoma is rarely installed here; Liberation Sans is the closest in width, DejaVu the last resort.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The report's Arial where the system has it (Windows always does); its metric twin elsewhere, also where the
    // font database is not fontconfig's (Wine).
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
    setFont(tahoma());
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    // A fixed size: the frame cannot be dragged. Openbox then offers no maximise button either.
    setFixedSize(clientWidth, clientHeight);
    if (const QScreen* display = screen()) {
        const QRect area = display->availableGeometry();
        move(area.center() - QPoint(clientWidth / 2, clientHeight / 2));
    }

    AccessibleFactory::install();
    AccessibleFactory::refresh(this);

    createActions();
    buildNavBar();

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxPageControl1->setGeometry(navBarWidth, 0, clientWidth - navBarWidth, clientHeight);
    cxPageControl1->setDocumentMode(false);
    figuresPage = new JobFiguresPage(cxPageControl1->width());
    cxTabSheet1 = figuresPage;
    cxTabSheet2 = new QWidget;
    cxTabSheet2->setObjectName(QStringLiteral("cxTabSheet2"));
    cxPageControl1->addTab(cxTabSheet1, LanguageCatalogue::design(QStringLiteral("cxTabSheet1")));
    cxPageControl1->addTab(cxTabSheet2, LanguageCatalogue::design(QStringLiteral("cxTabSheet2")));
    buildErrorsTab(dm);
    cxPageControl1->setCurrentWidget(cxTabSheet1);

    // The language buttons lie over the right end of the tab strip.
    Button3 = new QPushButton(QStringLiteral("ENG"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setFixedSize(34, 20);
    Button2 = new QPushButton(QStringLiteral("RUS"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFixedSize(33, 20);
    for (QPushButton* button : {Button3, Button2})
        button->setAutoDefault(false);
    connect(Button3, &QPushButton::clicked, this, [this] { Q_EMIT languageChosen(Language::English); });
    connect(Button2, &QPushButton::clicked, this, [this] { Q_EMIT languageChosen(Language::Russian); });
    Button3->move(width() - 66, 0);
    Button2->move(width() - 33, 0);

    buildTray();
    // Under the command bar, so it shows on both tabs.
    lStoreStatus = new StoreStatusLine(this);
    lStoreStatus->setGeometry(8, height() - 128, navBarWidth - 16, 120);
}

TfScrivlet::~TfScrivlet() = default;

void TfScrivlet::createActions()
{
    auto make = [this](const char* name, int image) {
        auto* action = new QAction(this);
        const QString key = QString::fromLatin1(name);
        action->setObjectName(key);
        action->setText(LanguageCatalogue::design(key));
        action->setIcon(ImageLists::ImageList2(image));
        return action;
    };
    commands.aClose = make("aClose", ImageLists::Exit);
    commands.aSelectDocument = make("aSelectDocument", ImageLists::Open);
    commands.aEnterSize = make("aEnterSize", ImageLists::Size);
    commands.aEnterTime = make("aEnterTime", ImageLists::Time);
    commands.aStart = make("aStart", ImageLists::Start);
    commands.aPause = make("aPause", ImageLists::Pause);
    commands.aStop = make("aStop", ImageLists::Stop);
    commands.aReport = make("aReport", ImageLists::Report);
    commands.aAbout = make("aAbout", ImageLists::Information);
    commands.aJobs = make("aJobs", ImageLists::Report);

    // The program's own shortcuts: any window of the program with the focus, none behind a modal dialog.
    const std::pair<QAction*, Qt::Key> shortcuts[]
        = {{commands.aStart, Qt::Key_F5}, {commands.aPause, Qt::Key_F6}, {commands.aStop, Qt::Key_F7}};
    for (const auto& [action, key] : shortcuts) {
        action->setShortcut(QKeySequence(Qt::ALT | key));
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
    }

    // Until the first update pass: what no document allows.
    for (QAction* action :
         {commands.aEnterSize, commands.aEnterTime, commands.aStart, commands.aPause, commands.aStop, commands.aReport})
        action->setEnabled(false);
    connect(commands.aClose, &QAction::triggered, this, &QWidget::close);
}

void TfScrivlet::buildNavBar()
{
    dxNavBar1 = new NavBar(this);
    dxNavBar1->setObjectName(QStringLiteral("dxNavBar1"));
    dxNavBar1->setGeometry(0, 0, navBarWidth, clientHeight);
    dxNavBar1->addLink(commands.aSelectDocument);
    dxNavBar1->addLink(commands.aEnterSize);
    dxNavBar1->addLink(commands.aEnterTime);
    dxNavBar1->addSeparator();
    dxNavBar1->addLink(commands.aStart);
    dxNavBar1->addLink(commands.aPause);
    dxNavBar1->addLink(commands.aStop);
    dxNavBar1->addSeparator();
    dxNavBar1->addLink(commands.aReport);
    dxNavBar1->addLink(commands.aJobs);
    dxNavBar1->addSeparator();
    dxNavBar1->addLink(commands.aAbout);
    dxNavBar1->addSeparator();
    dxNavBar1->addLink(commands.aClose);
}

void TfScrivlet::buildErrorsTab(Tdm& dm)
{
    auto* pageLayout = new QVBoxLayout(cxTabSheet2);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    errorPage = new ErrorListPage(dm, windows, language, cxTabSheet2);
    errorPage->setObjectName(QStringLiteral("errorList"));
    // The program's shortcuts reach an open editor too, also while this window is in the tray.
    errorPage->setEditorActions({commands.aStart, commands.aPause, commands.aStop});
    pageLayout->addWidget(errorPage);
}

void TfScrivlet::buildTray()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto separator = [this](const char* name) {
        PopupMenu1->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    PopupMenu1->addAction(commands.aSelectDocument);
    PopupMenu1->addAction(commands.aEnterSize);
    PopupMenu1->addAction(commands.aEnterTime);
    separator("N11");
    // Its own entry for the start command: the icon stays the stop image, caption and state follow commands.aStart.
    N6 = new QAction(ImageLists::ImageList2(ImageLists::Stop), commands.aStart->text(), PopupMenu1);
    N6->setObjectName(QStringLiteral("N6"));
    N6->setEnabled(commands.aStart->isEnabled());
    connect(commands.aStart, &QAction::changed, N6, [this] {
        N6->setText(commands.aStart->text());
        N6->setEnabled(commands.aStart->isEnabled());
    });
    connect(N6, &QAction::triggered, commands.aStart, [this] { commands.aStart->trigger(); });
    PopupMenu1->addAction(N6);
    PopupMenu1->addAction(commands.aPause);
    PopupMenu1->addAction(commands.aStop);
    separator("N12");
    PopupMenu1->addAction(commands.aReport);
    PopupMenu1->addAction(commands.aJobs);
    separator("N13");
    PopupMenu1->addAction(commands.aAbout);
    separator("N1");
    PopupMenu1->addAction(commands.aClose);

    TrayIcon1 = new QSystemTrayIcon(ImageLists::ImageList1(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("Scrivlet"));
    TrayIcon1->setContextMenu(PopupMenu1);
    trayIsStatusNotifier = TrayHost::isStatusNotifier();
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { TrayIcon1Activated(reason); });
    TrayIcon1->show();
}

void TfScrivlet::showQuality(const QString& line)
{
    figuresPage->showQuality(line);
}

void TfScrivlet::showChart(const QList<qint32>& series)
{
    figuresPage->showChart(series);
}

void TfScrivlet::showFigures(const ValueLabels& values, bool documentInFront)
{
    figuresPage->showFigures(values, documentInFront);
    errorPage->viewBand->setText(values.lApplicationName);
    // The grid is read out under its band, the document's title.
    if (errorPage->cxGrid1->accessibleName() != values.lApplicationName)
        errorPage->cxGrid1->setAccessibleName(values.lApplicationName);
}

void TfScrivlet::ApplicationEvents1Minimize()
{
    TrayIcon1->setVisible(true);
    // Without a tray host the window stays minimised where the taskbar can give it back.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        sendToTray();
}

void TfScrivlet::TrayIcon1DblClick()
{
    bringBack();
}

void TfScrivlet::TrayIcon1Activated(int reason)
{
    // An embedded icon reports a single click as a trigger too, and there only the double click brings back.
    if (reason == QSystemTrayIcon::DoubleClick || (reason == QSystemTrayIcon::Trigger && trayIsStatusNotifier))
        TrayIcon1DblClick();
}

void TfScrivlet::sendToTray()
{
    // A hidden window with no tray icon to bring it back would be lost: without a tray host it is minimised.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        windows.hideWindow(windowHandle());
    else
        showMinimized();
}

void TfScrivlet::bringBack()
{
    windows.restoreAndRaise(windowHandle());
}

void TfScrivlet::showBalloon(const QString& title, const QString& text)
{
    TrayIcon1->showMessage(title, text, QSystemTrayIcon::Information);
}

void TfScrivlet::captureError()
{
    bringBack();
    ErrorListCommands& list = errorPage->commands();
    if (ErrorEditor* open = list.fErrorEdit()) {
        open->PasteFromClipboard();
        // The editor stays in front of the window it belongs to.
        open->showModeless();
        return;
    }
    cxPageControl1->setCurrentWidget(cxTabSheet2);
    errorPage->Button8Click();
    if (ErrorEditor* opened = list.fErrorEdit())
        opened->PasteFromClipboard();
}

void TfScrivlet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!std::exchange(shown, true))
        Q_EMIT firstShown();
}

void TfScrivlet::closeEvent(QCloseEvent* event)
{
    if (!std::exchange(closed, true))
        Q_EMIT closing();
    event->accept();
    TrayIcon1->hide();
    QCoreApplication::quit();
}

void TfScrivlet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising sends the window to the tray, after the state change has run its course.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QMetaObject::invokeMethod(this, &TfScrivlet::ApplicationEvents1Minimize, Qt::QueuedConnection);
}

void TfScrivlet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The language buttons keep the top right corner.
    if (Button3 && Button2) {
        Button3->move(width() - 66, 0);
        Button2->move(width() - 33, 0);
        Button3->raise();
        Button2->raise();
    }
    if (cxPageControl1)
        cxPageControl1->setGeometry(navBarWidth, 0, width() - navBarWidth, height());
    if (dxNavBar1)
        dxNavBar1->setGeometry(0, 0, navBarWidth, height());
    if (lStoreStatus)
        lStoreStatus->setGeometry(8, height() - 128, navBarWidth - 16, 120);
}

void TfScrivlet::applyTexts(Language lang, bool continuing)
{
    auto text = [lang](const char* key) {
        return catalogueText(QString::fromLatin1(key), lang);
    };

    commands.aSelectDocument->setText(text("aSelectDocument"));
    commands.aEnterSize->setText(text("aEnterSize"));
    commands.aEnterTime->setText(text("aEnterTime"));
    commands.aStart->setText(text(continuing ? "aStart.continue" : "aStart"));
    commands.aPause->setText(text("aPause"));
    commands.aStop->setText(text("aStop"));
    commands.aReport->setText(text("aReport"));
    commands.aJobs->setText(text("aJobs"));
    commands.aAbout->setText(text("aAbout"));
    commands.aClose->setText(text("aClose"));

    figuresPage->applyTexts(lang);
    cxPageControl1->setTabText(cxPageControl1->indexOf(cxTabSheet1), text("cxTabSheet1"));
    cxPageControl1->setTabText(cxPageControl1->indexOf(cxTabSheet2), text("cxTabSheet2"));
    errorPage->applyTexts(lang);
    lStoreStatus->applyTexts(lang);
    (lang == Language::Russian ? Button2 : Button3)->setFocus();
}
