#pragma once

#include <QtGlobal>

// The interface language. state.dat and settings.ini store its number, and a file may hold another one:
// such a value is carried as it is, the system's texts read it as English and the captions leave the
// controls as they stand.
enum class Language : qint32
{
    Russian = 0,
    English = 1,
};
