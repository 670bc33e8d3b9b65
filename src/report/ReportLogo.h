#pragma once

#include <QPicture>

// The company's logo on the report's letterhead, as vector drawing, by language (0 Russian, else English).
class ReportLogo
{
public:
    static QPicture picture(qint32 language);
};
