#pragma once

#include <QString>

// The two base folders of the program, each returned with a trailing separator.
class AppPaths
{
public:
    enum Mode
    {
        ProgramFolder = 1,
        DataFolder = 2,
    };

    // 1: the executable's folder; 2: the per-user data folder, created when missing; else empty.
    static QString GetPath(int mode);
};
