#include "TfAbout.h"

#include "AccessibleFactory.h"
#include "CompanyInfo.h"
#include "LanguageCatalogue.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSvgRenderer>

namespace {
// The logo scaled to fit the picture box, keeping its proportions, centred in it.
QPixmap logoPicture(const QSize& box, qreal pixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/about/logo.svg"));
    QPixmap picture(box * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    if (!renderer.isValid())
        return picture;
    const QSize fitted = renderer.defaultSize().scaled(box, Qt::KeepAspectRatio);
    QPainter painter(&picture);
    renderer.render(
        &painter,
        QRectF(QPointF((box.width() - fitted.width()) / 2.0, (box.height() - fitted.height()) / 2.0), fitted));
    return picture;
}
} // namespace

// The logo lives in this static library; its resources must be registered by hand.
static void initAboutResources()
{
    Q_INIT_RESOURCE(about);
}

TfAbout::TfAbout(QWidget* parent)
    : ModalForm(parent)
{
    initAboutResources();
    setWindowTitle(LanguageCatalogue::design(QStringLiteral("fAbout")));
    resize(335, 165);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    cxImage2 = new QLabel(this);
    cxImage2->setGeometry(-7, 3, 334, 101);
    cxImage2->setPixmap(logoPicture(cxImage2->size(), devicePixelRatioF()));

    // Shown without the scheme, which the link adds when it is opened, so the address fits the field.
    cxHyperLinkEdit1 = new QLabel(this);
    cxHyperLinkEdit1->setGeometry(8, 107, 161, 21);
    cxHyperLinkEdit1->setTextFormat(Qt::RichText);
    cxHyperLinkEdit1->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(CompanyInfo::webAddress(), CompanyInfo::webAddress().remove(QStringLiteral("https://"))));
    cxHyperLinkEdit1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    cxHyperLinkEdit1->setOpenExternalLinks(true);
    // Read as a link from now on, not as the plain label it was made as.
    AccessibleFactory::refresh(cxHyperLinkEdit1);

    Label1 = makeLabel(CompanyInfo::telephone(), 200, 110);

    // Closes the box with Cancel.
    Button1 = makeButton(LanguageCatalogue::design(QStringLiteral("fAbout.Button1")), mrCancel);
    Button1->setGeometry(249, 129, 75, 25);

    cxImage1 = new QLabel(this);
    cxImage1->setGeometry(128, 134, 16, 16);
}

void TfAbout::setLanguageSource(std::function<qint32()> source)
{
    language = std::move(source);
}

void TfAbout::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    ModalForm::showEvent(event);
}

void TfAbout::FormShow()
{
    cxImage1->hide();
    cxImage2->hide();
    switch (language ? language() : 0) {
    case 0:
        Label1->setText(QStringLiteral("Тел. ") + CompanyInfo::telephone() + QLatin1Char(' '));
        cxImage2->setAccessibleName(CompanyInfo::nameRussian());
        cxImage2->show();
        break;
    case 1:
        Label1->setText(QStringLiteral("Phone: ") + CompanyInfo::telephone() + QLatin1Char(' '));
        cxImage2->setAccessibleName(CompanyInfo::nameEnglish());
        cxImage2->show();
        break;
    default:
        break;
    }
}

void TfAbout::applyTexts(qint32 lang)
{
    setWindowTitle(LanguageCatalogue::caption("fAbout", lang));
    Button1->setText(LanguageCatalogue::caption("fAbout.Button1", lang));
}
