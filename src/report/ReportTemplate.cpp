#include "ReportTemplate.h"

namespace {
using T = ReportTemplate;

T::Object memo(const char* name, qreal left, qreal top, qreal width, qreal height, const char* variable,
               qreal pointSize, bool bold, bool centred, T::Growth growth, T::Shift shift, bool framed = false)
{
    T::Object object;
    object.name = QString::fromLatin1(name);
    object.rect = QRectF(left, top, width, height);
    object.content = T::Content::Variable;
    object.variable = QString::fromLatin1(variable);
    object.pointSize = pointSize;
    object.bold = bold;
    object.centred = centred;
    object.framed = framed;
    object.growth = growth;
    object.shift = shift;
    return object;
}

T::Object columnTitle(const char* name, qreal left, qreal width, const char* variable)
{
    return memo(name, left, 108, width, 5, variable, 8, false, false, T::Growth::BandHeight, T::Shift::WhenOverlapped,
                true);
}

T::Object cell(const char* name, qreal left, qreal width, ReportField field, qreal pointSize)
{
    T::Object object;
    object.name = QString::fromLatin1(name);
    object.rect = QRectF(left, 0, width, 5);
    object.content = T::Content::Field;
    object.field = field;
    object.pointSize = pointSize;
    object.framed = true;
    object.growth = T::Growth::BandHeight;
    return object;
}

T::Object picture(const char* name, QRectF rect, T::Picture slot, T::Shift shift)
{
    T::Object object;
    object.name = QString::fromLatin1(name);
    object.rect = rect;
    object.content = T::Content::Picture;
    object.picture = slot;
    object.shift = shift;
    return object;
}
} // namespace

const ReportTemplate::Band& ReportTemplate::band(BandKind kind) const
{
    for (const Band& candidate : bands) {
        if (candidate.kind == kind)
            return candidate;
    }
    Q_UNREACHABLE();
}

ReportTemplate ReportTemplate::editorsReport()
{
    using G = Growth;
    using S = Shift;
    ReportTemplate report;
    report.pageSize = QSizeF(210, 297);
    report.margin = 10;

    Band pageHeader{QStringLiteral("PageHeader1"), BandKind::PageHeader, 22, false, {}};
    pageHeader.objects = {picture("Picture2", QRectF(0, 0, 61, 22), Picture::Logo, S::None)};

    Band header{QStringLiteral("Header1"), BandKind::Header, 113, true, {}};
    const auto figure = [](const char* name, qreal top, const char* variable) {
        return memo(name, 4, top, 184, 5, variable, 10, true, false, G::BandHeight, S::WhenOverlapped);
    };
    header.objects = {
        memo("frxMemoView1", 0, 0, 190, 5, "header", 10, true, true, G::None, S::None),
        figure("Memo16", 7, "doc"),
        figure("Memo7", 14, "textsize"),
        figure("Memo2", 21, "doctime"),
        figure("Memo3", 28, "speed"),
        figure("Memo4", 35, "clicks"),
        figure("Memo5", 42, "estimate"),
        memo("Memo6", 4, 49, 184, 6, "comment", 10, true, false, G::ToText, S::WhenOverlapped),
        picture("Picture1", QRectF(6, 56, 182, 42), Picture::Chart, S::WhenOverlapped),
        memo("Memo13", 0, 101, 190, 5, "ErrorsTitle", 8, true, true, G::None, S::WithGrowth),
        columnTitle("Memo1", 0, 34, "Source"),
        columnTitle("Memo8", 34, 36, "Text"),
        columnTitle("Memo9", 70, 36, "EditText"),
        columnTitle("Memo10", 106, 21, "TypeErr"),
        columnTitle("Memo11", 127, 19, "Severity"),
        columnTitle("Memo15", 146, 18, "Recurrence"),
        columnTitle("Memo12", 164, 26, "Comment"),
    };

    Band data{QStringLiteral("MasterData1"), BandKind::Data, 5, true, {}};
    data.objects = {
        cell("frxDBDataset1Source", 0, 34, ReportField::Source, 8),
        cell("frxDBDataset1Text", 34, 36, ReportField::Text, 8),
        cell("frxDBDataset1EditText", 70, 36, ReportField::EditText, 8),
        cell("frxDBDataset1TypeErr", 106, 21, ReportField::TypeErrStr, 8),
        cell("frxDBDataset1Severity", 127, 19, ReportField::SeverityStr, 8),
        cell("frxDBDataset1RepeatStr", 146, 18, ReportField::RepeatStr, 10),
        cell("frxDBDataset1Comment", 164, 26, ReportField::Comment, 8),
    };

    Band pageFooter{QStringLiteral("PageFooter1"), BandKind::PageFooter, 11, false, {}};
    pageFooter.objects = {memo("Memo14", 0, 0, 190, 11, "Footer", 10, false, true, G::ToText, S::None)};

    report.bands = {pageHeader, header, data, pageFooter};
    return report;
}
