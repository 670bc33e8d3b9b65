#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class AnsiCodePage;

// The one record of state.dat: 11368 bytes at fixed offsets, little-endian, no header. Written and read
// field by field, never by copying a struct, so the layout does not depend on the compiler.
struct StateRecord
{
    static constexpr int size = 11368;
    static constexpr int chartCapacity = 2049;
    static constexpr int titleRoom = 255;
    static constexpr int titleTailRoom = 10;
    // Characters of a title that the two short texts can hold.
    static constexpr int titleCharacters = titleRoom + titleTailRoom;

    enum Offset
    {
        Title = 0,
        TitleTail = 256,
        Cnt = 268,
        Prevpress = 272,
        DocSelected = 276,
        IsRunning = 277,
        IsPaused = 278,
        IsFinished = 279,
        IsComplete = 280,
        DocActive = 281,
        PlanCnt = 284,
        PlanTime = 288,
        CurrTime = 296,
        StartTime = 304,
        PauseTime = 312,
        LastActionTime = 320,
        PauseSec = 328,
        CurrSec = 332,
        Inactivesec = 336,
        // The reserved area; it carries the title's UTF-8 copy: tag, 2-byte length, bytes; then the tag "CP"
        // and the 2-byte number of the code page the ANSI texts were written in (absent in older files).
        Reserved = 340,
        ReservedSize = 2816,
        Language = 3156,
        Mincnt = 3160,
        Tekmin = 3164,
        ChartCount = 3168,
        Chart = 3172,
    };
    static constexpr char utf8Tag[4] = {'U', 'T', 'F', '8'};
    static constexpr char codePageTag[2] = {'C', 'P'};
    static constexpr int utf8Room = ReservedSize - 6 - 4;

    QByteArray title; // ANSI bytes, at most 255
    QByteArray titleTail; // ANSI bytes, at most 10
    QByteArray titleUtf8; // the copy; empty when the file has none
    int titleCodePage = 0; // the page of the ANSI texts beside the copy; 0 when the file does not say
    qint32 cnt = 0;
    qint32 prevpress = 0;
    bool docSelected = false;
    bool isRunning = false;
    bool isPaused = false;
    bool isFinished = false;
    bool isComplete = false;
    bool docActive = false;
    qint32 planCnt = 0;
    double planTime = 0;
    double currTime = 0;
    double startTime = 0;
    double pauseTime = 0;
    double lastActionTime = 0;
    qint32 pauseSec = 0;
    qint32 currSec = 0;
    qint32 inactivesec = 0;
    qint32 language = 0;
    qint32 mincnt = 0;
    qint32 tekmin = 0;
    QList<qint32> chart; // at most chartCapacity are written

    static QByteArray encode(const StateRecord& record);
    // Fewer than 11368 bytes: nothing; bytes after the record are ignored. Lengths are clamped to their room.
    static std::optional<StateRecord> decode(const QByteArray& data);

    // The title in both forms: the first 255 characters and the next 10 in the code page, and the same
    // 265 characters as UTF-8.
    void setTitle(const QString& text, const AnsiCodePage& codePage);
    // The UTF-8 copy when it is sound and matches the ANSI texts in the code page they were saved in (the
    // given one when the file does not say), else the ANSI texts decoded in the given page.
    QString titleText(const AnsiCodePage& codePage) const;
    // The ANSI fields a title would be stored as.
    static std::pair<QByteArray, QByteArray> ansiTitle(const QString& text, const AnsiCodePage& codePage);

    // A chart value as stored: the nearest integer, halves to the even one, within 32 bits.
    static qint32 chartValue(double y);
};
