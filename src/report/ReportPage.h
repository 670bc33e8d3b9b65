#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QPointF>
#include <QRectF>
#include <QString>

// One line of wrapped text, its baseline's start in millimetres from the page's top-left corner.
struct PlacedLine
{
    QPointF baseline;
    QString text;
};

// A text or picture placed on a page; every position and size in millimetres from the page's top-left corner.
struct PlacedItem
{
    QString name; // the template object it comes from
    QRectF rect;
    bool framed = false;
    QFont font; // text items
    QString text; // the whole text, as given
    bool centred = false;
    QList<PlacedLine> lines;
    bool isPicture = false;
    QPicture picture; // picture items: vector drawing...
    QImage image; // ...or an image, which a PDF holds once however many pages show it
    QRectF pictureRect; // where the picture lands: fitted into rect keeping its proportions, anchored top-left
};

struct ReportPage
{
    QList<PlacedItem> items;

    // The first item made from the named template object, or nullptr.
    const PlacedItem* find(const QString& name) const
    {
        for (const PlacedItem& item : items) {
            if (item.name == name)
                return &item;
        }
        return nullptr;
    }
};

// A laid-out report: complete in itself, so it can be shown, printed and exported long after it was made.
struct ReportDocument
{
    QString title; // the document's title
    QSizeF pageSize; // mm
    qreal margin = 0;
    QList<ReportPage> pages;
};
