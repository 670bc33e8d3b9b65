#pragma once

#include <QImage>

// The company's logo on the report's letterhead, by language (0 Russian, else English). Drawn from our own
// vector pictures into an image fine enough for print: a PDF then holds it once, not once per page.
class ReportLogo
{
public:
    static QImage image(qint32 language, int dpi = 300);
};
