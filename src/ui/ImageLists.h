#pragma once

#include <QIcon>

// The window's two image lists: the tray icon (ImageList1) and the command icons (ImageList2).
class ImageLists
{
public:
    // Indexes into ImageList2.
    enum Index
    {
        Stop = 0,
        Information = 1,
        Start = 2,
        Pause = 3,
        Report = 4,
        Open = 5,
        Person = 6,
        Exit = 7,
        Time = 8,
        Size = 9,
        TwoSheets = 10,
        Count = 11
    };

    static QIcon ImageList1();
    // An empty icon for an index outside the list.
    static QIcon ImageList2(int index);
    // The resource path of an ImageList2 image.
    static QString path(int index);
};
