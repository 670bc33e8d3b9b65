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
    // How an object grows: not at all, to its wrapped text, or to its text and then down to its band's bottom.
    enum class Growth
    {
        None,
        ToText,
        BandHeight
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
    qreal bandWidth() const { return pageSize.width() - 2 * margin; }

    // The A4 editor's report: letterhead, figures, comment, chart and the error table.
    static ReportTemplate editorsReport();
};
