#pragma once

#include <QString>

// The company whose letterhead the About box and the editor's report carry.
namespace CompanyInfo {
inline QString webAddress()
{
    return QStringLiteral("https://www.example.com/scrivlet");
}

inline QString telephone()
{
    return QStringLiteral("+1 202 555 0143");
}

inline QString nameRussian()
{
    return QStringLiteral("Бюро переводов «Korvina»");
}

inline QString nameEnglish()
{
    return QStringLiteral("Korvina Translating Company");
}
} // namespace CompanyInfo
