#pragma once

#include "ReportInput.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The editor's report as data: bands of objects placed in millimetres from the top-left corner of their band.
class ReportTemplate
{
public:
    // How an object grows: not at all, to its wrapped text, to its text and then down to its band's bottom, or
    // to its text and then down to the lowest bottom among the row-height objects of its design row (the objects
    // with the same design top), so the cells of one row of a table end level inside a taller band.
    enum class Growth
    {
        None,
        ToText,
        BandHeight,
        RowHeight
    };
    // How an object moves when objects above it grow.
    enum class Shift
    {
        None,
        WhenOverlapped,
        WithGrowth
    };
    enum class Content
    {
        Variable,
        Field,
        Picture
    };
    enum class Picture
    {
        Chart,
        Logo
    };
    enum class BandKind
    {
        PageHeader,
        Header,
        Data,
        Summary, // once, after the last row of the error table
        PageFooter
    };

    struct Object
    {
        QString name;
        QRectF rect; // mm within the band
        Content content = Content::Variable;
        QString variable; // Content::Variable
        ReportField field = ReportField::Source; // Content::Field
        Picture picture = Picture::Chart; // Content::Picture
        qreal pointSize = 10;
        bool bold = false;
        bool centred = false;
        bool framed = false;
        Growth growth = Growth::None;
        Shift shift = Shift::None;
    };

    struct Band
    {
        QString name;
        BandKind kind = BandKind::Data;
        qreal height = 0; // mm at design
        bool grows = false;
        QList<Object> objects;
    };

    QSizeF pageSize; // mm
    qreal margin = 0; // mm on every side
    QList<Band> bands; // top to bottom

    const Band& band(BandKind kind) const;
    // The band of that kind, or nullptr when the report has none.
    const Band* findBand(BandKind kind) const;
    qreal bandWidth() const { return pageSize.width() - 2 * margin; }

    // The A4 editor's report: letterhead, figures, comment, chart and the error table.
    static ReportTemplate editorsReport();

    // The quality section for a table of that shape (its row, column and figure counts vary): the title, the
    // counts as framed cells with their captions, the weight and penalty-points rows, then the figures. Its
    // variables are "QualityTitle", "QualityCorner", "QualityColumn<c>", "QualityRow<r>", "QualityCount<r>.<c>",
    // "QualityWeightCaption", "QualityWeight<c>", "QualityPointsCaption", "QualityPoints<c>",
    // "QualityFigureCaption<i>" and "QualityFigure<i>", indices from 0; each object is named after its variable.
    static Band qualitySummary(const QualityTable& table);
};
