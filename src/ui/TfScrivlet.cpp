#include "TfScrivlet.h"

#include "AppPaths.h"
#include "HookLibrary.h"
#include "HookMessageFilter.h"
#include "JobTracker.h"
#include "LanguageSettings.h"
#include "Tdm.h"
#include "WindowSystem.h"
#include "dialogs/TfDialog.h"
#include "dialogs/TfEditCnt.h"
#include "dialogs/TfEditTime.h"
#include "dialogs/TfSelectApplication.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QValueAxis>

#include "Clock.h"

TfScrivlet::TfScrivlet(Tdm& dm, WindowSystem& windows, QWidget* parent)
    : QWidget(parent)
    , dm(dm)
    , windows(windows)
{
    setObjectName(QStringLiteral("fScrivlet"));
    setWindowTitle(QStringLiteral("Scrivlet"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(1137, 644);

    hooks = std::make_unique<HookLibrary>(winId());
    job = std::make_unique<JobTracker>(*this, *hooks, windows);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxPageControl1 = new QTabWidget(this);
    layout->addSpacing(217);
    layout->addWidget(cxPageControl1);
    auto* common = new QWidget(cxPageControl1);
    buildCommonTab(common);
    cxPageControl1->addTab(common, QStringLiteral("Основные"));
    cxPageControl1->addTab(new QWidget(cxPageControl1), QStringLiteral("Перечень ошибок"));

    connect(job.get(), &JobTracker::labelsChanged, this, &TfScrivlet::showLabels);
    connect(job.get(), &JobTracker::seriesReset, this, &TfScrivlet::resetChart);
    connect(job.get(), &JobTracker::pointAppended, this, &TfScrivlet::appendChartPoint);

    hookFilter = std::make_unique<HookMessageFilter>(winId(), *job);
    QCoreApplication::instance()->installNativeEventFilter(hookFilter.get());

    FormCreate();

    // The first tick is handled once the message loop runs, after the first showing.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, job.get(), &JobTracker::Timer1Timer);
    Timer1->start();
}

TfScrivlet::~TfScrivlet()
{
    // No hook outlives the main window.
    QCoreApplication::instance()->removeNativeEventFilter(hookFilter.get());
    hooks->StopHooks();
}

void TfScrivlet::setForms(const Forms& dialogs)
{
    forms = dialogs;
}

QString TfScrivlet::GetPath(int mode) const
{
    return AppPaths::GetPath(mode);
}

void TfScrivlet::buildCommonTab(QWidget* page)
{
    auto caption = [page](const QString& text, int top) {
        auto* label = new QLabel(text, page);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->move(7, top);
        return label;
    };
    auto value = [page](int left, int top) {
        auto* label = new QLabel(QStringLiteral("-"), page);
        label->move(left, top);
        label->setMinimumWidth(600);
        return label;
    };
    caption(QStringLiteral("Название приложения:"), 3);
    lApplicationName = value(7, 23);
    caption(QStringLiteral("Запланированный объем редактирования:"), 46);
    lPlanEditCnt = value(277, 46);
    caption(QStringLiteral("Запланированное время работы:"), 69);
    lPlanTime = value(277, 69);
    caption(QStringLiteral("На работу с документом затрачено:"), 92);
    lTime = value(277, 92);
    caption(QStringLiteral("Количество нажатий:"), 115);
    lCnt = value(277, 115);
    caption(QStringLiteral("Оценка качества перевода:"), 138);
    lCost = value(277, 138);
    caption(QStringLiteral("Скорость редактирования:"), 161)->hide();
    lSpeed = value(277, 161);
    lSpeed->hide();

    chartLine = new QLineSeries(page);
    Series1 = new QAreaSeries(chartLine);
    Series1->setBrush(Qt::gray);
    Series1->setPen(QPen(QColor(68, 102, 163)));
    auto* chart = new QChart;
    chart->addSeries(Series1);
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("Скорость редактирования символов в минуту"));
    axisX = new QValueAxis(chart);
    axisX->setLabelFormat(QStringLiteral("%d"));
    axisX->setTitleText(QStringLiteral("Минуты"));
    axisY = new QValueAxis(chart);
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setTitleText(QStringLiteral("Нажатия"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    Series1->attachAxis(axisX);
    Series1->attachAxis(axisY);
    Chart1 = new QChartView(chart, page);
    Chart1->setGeometry(3, 184, 497, 144);
    Chart1->setEnabled(false);
}

void TfScrivlet::showLabels()
{
    const ValueLabels& values = job->labels();
    lApplicationName->setText(values.lApplicationName);
    lPlanEditCnt->setText(values.lPlanEditCnt);
    lPlanTime->setText(values.lPlanTime);
    lTime->setText(values.lTime);
    lCnt->setText(values.lCnt);
    lSpeed->setText(values.lSpeed);
    lCost->setText(values.lCost);
    QPalette palette = lApplicationName->palette();
    palette.setColor(QPalette::WindowText,
                     job->documentInFront() ? QColor(0, 128, 0) : this->palette().color(QPalette::WindowText));
    lApplicationName->setPalette(palette);
}

void TfScrivlet::resetChart()
{
    QList<QPointF> points;
    const QList<qint32>& ys = job->series();
    points.reserve(ys.size());
    for (qsizetype i = 0; i < ys.size(); ++i)
        points.append(QPointF(static_cast<qreal>(i), ys.at(i)));
    chartLine->replace(points);
    axisX->setRange(0, qMax<qsizetype>(1, ys.size() - 1));
    qint32 top = 1;
    for (qint32 y : ys)
        top = qMax(top, y);
    axisY->setRange(0, top);
}

void TfScrivlet::appendChartPoint(int x, int y)
{
    chartLine->append(x, y);
    axisX->setMax(qMax(1, x));
    if (y > axisY->max())
        axisY->setMax(y);
}

void TfScrivlet::FormCreate()
{
    JobState& state = job->state();
    state.isContinue = false;
    state.inSaveState = false;
    state.docSelected = false;
    job->labels().lApplicationName.clear();
    job->InitFlags();
    dm.createTables();
}

void TfScrivlet::FormShow()
{
    job->state().language = LanguageSettings::read(GetPath(AppPaths::ProgramFolder));
    Localize(job->state().language);
    job->UpdateInfo(true);
}

void TfScrivlet::FormClose()
{
    saveState();
    LanguageSettings::write(GetPath(AppPaths::ProgramFolder), job->state().language);
}

void TfScrivlet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown) {
        shown = true;
        FormShow();
    }
}

void TfScrivlet::closeEvent(QCloseEvent* event)
{
    if (!closed) {
        closed = true;
        FormClose();
    }
    event->accept();
    QCoreApplication::quit();
}

void TfScrivlet::Localize(qint32 lang)
{
    job->state().language = lang;
    job->UpdateInfo(true);
}

bool TfScrivlet::chooseDocument(QString& title)
{
    auto* chooser = forms.fSelectApplication;
    chooser->hide();
    if (chooser->exec() != ModalForm::mrOk || !chooser->cxListBox1->currentItem())
        return false;
    title = chooser->cxListBox1->currentItem()->text();
    return true;
}

bool TfScrivlet::enterSize(qint32& planCnt)
{
    auto* dialog = forms.fEditCnt;
    dialog->hide();
    dialog->eCnt->setValue(planCnt);
    if (dialog->exec() != ModalForm::mrOk)
        return false;
    planCnt = dialog->eCnt->value();
    return true;
}

bool TfScrivlet::enterTime(double& planTime)
{
    auto* dialog = forms.fEditTime;
    dialog->hide();
    dialog->eTime->setTime(Clock::fromOleDate(planTime).time());
    if (dialog->exec() != ModalForm::mrOk)
        return false;
    planTime = dialog->eTime->time().msecsSinceStartOfDay() / 86400000.0;
    return true;
}

void TfScrivlet::sendToTray()
{
    windows.hideWindow(windowHandle());
}

void TfScrivlet::bringBack()
{
    windows.restoreAndRaise(windowHandle());
}

void TfScrivlet::showBalloon(const QString&, const QString&) {}

void TfScrivlet::setNotice(const QString& text, int width)
{
    forms.fDialog->Label1->setText(text);
    forms.fDialog->resize(width, forms.fDialog->height());
}

bool TfScrivlet::execNotice()
{
    if (forms.fDialog->isVisible())
        return false;
    forms.fDialog->exec();
    return true;
}

void TfScrivlet::localize()
{
    Localize(job->state().language);
}

void TfScrivlet::saveState() {}

void TfScrivlet::clearErrors()
{
    dm.clearErrors();
}

void TfScrivlet::captureError()
{
    bringBack();
}

void TfScrivlet::reportHooksUnavailable()
{
    QMessageBox::critical(this, QStringLiteral("Scrivlet"),
                          job->state().language == 0
                              ? QStringLiteral("Нажатия не могут учитываться: библиотека перехвата ввода ScrivletHook не загружена.")
                              : QStringLiteral("Keystrokes cannot be counted: the input hook library ScrivletHook could not be loaded."));
}
