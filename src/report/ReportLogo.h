#pragma once

#include "Language.h"

#include <QImage>

// The company's logo on the report's letterhead, by language (the Russian one for Russian, else the English one). Drawn
// from our own vector pictures into an image fine enough for print: a PDF then holds it once, not once per page.
class ReportLogo
{
public:
    static QImage image(Language language, int dpi = 300);
};
