#include "StateRecord.h"

#include "AnsiCodePage.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
void putInt(QByteArray& data, int offset, qint32 value)
{
    qToLittleEndian(value, data.data() + offset);
}

void putDouble(QByteArray& data, int offset, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, data.data() + offset);
}

void putFlag(QByteArray& data, int offset, bool value)
{
    data[offset] = value ? 1 : 0;
}

void putShortText(QByteArray& data, int offset, const QByteArray& text, int room)
{
    const QByteArray cut = text.left(room);
    data[offset] = static_cast<char>(cut.size());
    std::memcpy(data.data() + offset + 1, cut.constData(), static_cast<size_t>(cut.size()));
}

// Reads go byte by byte through at(): the record's size is checked once, and no pointer into the array is formed.
quint64 getBytes(const QByteArray& data, int offset, int count)
{
    quint64 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data.at(offset + i));
    return value;
}

qint32 getInt(const QByteArray& data, int offset)
{
    return static_cast<qint32>(static_cast<quint32>(getBytes(data, offset, 4)));
}

double getDouble(const QByteArray& data, int offset)
{
    const quint64 bits = getBytes(data, offset, 8);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool getFlag(const QByteArray& data, int offset)
{
    return data.at(offset) != 0;
}

QByteArray getShortText(const QByteArray& data, int offset, int room)
{
    const int length = qMin(static_cast<int>(static_cast<unsigned char>(data.at(offset))), room);
    return data.mid(offset + 1, length);
}
} // namespace

QByteArray StateRecord::encode(const StateRecord& record)
{
    QByteArray data(size, '\0');
    putShortText(data, Title, record.title, titleRoom);
    putShortText(data, TitleTail, record.titleTail, titleTailRoom);
    putInt(data, Cnt, record.cnt);
    putInt(data, Prevpress, record.prevpress);
    putFlag(data, DocSelected, record.docSelected);
    putFlag(data, IsRunning, record.isRunning);
    putFlag(data, IsPaused, record.isPaused);
    putFlag(data, IsFinished, record.isFinished);
    putFlag(data, IsComplete, record.isComplete);
    putFlag(data, DocActive, record.docActive);
    putInt(data, PlanCnt, record.planCnt);
    putDouble(data, PlanTime, record.planTime);
    putDouble(data, CurrTime, record.currTime);
    putDouble(data, StartTime, record.startTime);
    putDouble(data, PauseTime, record.pauseTime);
    putDouble(data, LastActionTime, record.lastActionTime);
    putInt(data, PauseSec, record.pauseSec);
    putInt(data, CurrSec, record.currSec);
    putInt(data, Inactivesec, record.inactivesec);
    if (!record.titleUtf8.isEmpty() && record.titleUtf8.size() <= utf8Room) {
        std::memcpy(data.data() + Reserved, utf8Tag, sizeof utf8Tag);
        qToLittleEndian(static_cast<quint16>(record.titleUtf8.size()), data.data() + Reserved + 4);
        std::memcpy(data.data() + Reserved + 6, record.titleUtf8.constData(),
                    static_cast<size_t>(record.titleUtf8.size()));
        if (record.titleCodePage > 0 && record.titleCodePage <= 0xffff) {
            const int at = Reserved + 6 + static_cast<int>(record.titleUtf8.size());
            std::memcpy(data.data() + at, codePageTag, sizeof codePageTag);
            qToLittleEndian(static_cast<quint16>(record.titleCodePage), data.data() + at + 2);
        }
    }
    putInt(data, Language, record.language);
    putInt(data, Mincnt, record.mincnt);
    putInt(data, Tekmin, record.tekmin);
    // The record has room for 2049 values: a longer chart keeps its first 2049.
    const int n = static_cast<int>(qMin<qsizetype>(record.chart.size(), chartCapacity));
    putInt(data, ChartCount, n);
    for (int i = 0; i < n; ++i)
        putInt(data, Chart + 4 * i, record.chart.at(i));
    return data;
}

std::optional<StateRecord> StateRecord::decode(const QByteArray& data)
{
    if (data.size() < size)
        return std::nullopt;
    StateRecord record;
    record.title = getShortText(data, Title, titleRoom);
    record.titleTail = getShortText(data, TitleTail, titleTailRoom);
    record.cnt = getInt(data, Cnt);
    record.prevpress = getInt(data, Prevpress);
    record.docSelected = getFlag(data, DocSelected);
    record.isRunning = getFlag(data, IsRunning);
    record.isPaused = getFlag(data, IsPaused);
    record.isFinished = getFlag(data, IsFinished);
    record.isComplete = getFlag(data, IsComplete);
    record.docActive = getFlag(data, DocActive);
    record.planCnt = getInt(data, PlanCnt);
    record.planTime = getDouble(data, PlanTime);
    record.currTime = getDouble(data, CurrTime);
    record.startTime = getDouble(data, StartTime);
    record.pauseTime = getDouble(data, PauseTime);
    record.lastActionTime = getDouble(data, LastActionTime);
    record.pauseSec = getInt(data, PauseSec);
    record.currSec = getInt(data, CurrSec);
    record.inactivesec = getInt(data, Inactivesec);
    if (data.mid(Reserved, sizeof utf8Tag) == QByteArrayView(utf8Tag, sizeof utf8Tag)) {
        const int length = static_cast<int>(getBytes(data, Reserved + 4, 2));
        if (length <= utf8Room) {
            record.titleUtf8 = data.mid(Reserved + 6, length);
            const int at = Reserved + 6 + length;
            if (data.mid(at, sizeof codePageTag) == QByteArrayView(codePageTag, sizeof codePageTag))
                record.titleCodePage = static_cast<int>(getBytes(data, at + 2, 2));
        }
    }
    record.language = getInt(data, Language);
    record.mincnt = getInt(data, Mincnt);
    record.tekmin = getInt(data, Tekmin);
    // A negative count is an empty chart; one beyond the room reads the room only.
    const int n = qBound(0, getInt(data, ChartCount), static_cast<int>(chartCapacity));
    record.chart.reserve(n);
    for (int i = 0; i < n; ++i)
        record.chart.append(getInt(data, Chart + 4 * i));
    return record;
}

std::pair<QByteArray, QByteArray> StateRecord::ansiTitle(const QString& text, const AnsiCodePage& codePage)
{
    if (text.size() <= titleRoom)
        return {codePage.encode(text).left(titleRoom), QByteArray()};
    return {codePage.encode(text.left(titleRoom)).left(titleRoom),
            codePage.encode(text.mid(titleRoom)).left(titleRoom).left(titleTailRoom)};
}

void StateRecord::setTitle(const QString& text, const AnsiCodePage& codePage)
{
    std::tie(title, titleTail) = ansiTitle(text, codePage);
    // The copy holds what the two texts can: the same 265 characters.
    titleUtf8 = text.left(titleCharacters).toUtf8();
    titleCodePage = codePage.codePage();
}

QString StateRecord::titleText(const AnsiCodePage& codePage) const
{
    if (!titleUtf8.isEmpty()) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString copy = decoder.decode(titleUtf8);
        // The ANSI texts were written in the page the file names, which a job saved under another locale does
        // not share with this one; an unknown number is damage.
        const AnsiCodePage saved(titleCodePage != 0 ? titleCodePage : codePage.codePage());
        const bool knownPage = titleCodePage == 0 || saved.codePage() == titleCodePage;
        // Only a copy that is whole and says what the ANSI texts say: anything else is damage or another writer.
        if (!decoder.hasError() && knownPage && copy.size() <= titleCharacters
            && ansiTitle(copy, saved) == std::pair(title, titleTail))
            return copy;
    }
    return codePage.decode(title + titleTail);
}

qint32 StateRecord::chartValue(double y)
{
    if (std::isnan(y))
        return 0;
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(y);
    std::fesetround(previous);
    if (rounded <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(rounded);
}
