#pragma once

#include "ReportPage.h"

#include <QPointF>

class QPainter;

// Draws laid-out pages on any paint device: screen, printer, PDF, image or SVG.
class ReportPainter
{
public:
    // Draws the page so that the point `originMm` of the page lands on the painter's origin, at `unitsPerMm`
    // painter units to the millimetre.
    static void paint(QPainter& painter, const ReportPage& page, qreal unitsPerMm, QPointF originMm = QPointF());
};
