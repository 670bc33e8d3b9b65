/*
 * Tests for StateRecord, a fixed 11368-byte binary record, and for AnsiCodePage, which maps a
 * locale name to a Windows single-byte code page and converts text through it. Encode must put
 * each field at a fixed little-endian offset, and decode must read hand-built bytes back. Decode
 * clamps the short-text lengths and the chart count to the room they have. The title is kept as
 * code-page bytes, plus a tagged UTF-8 copy at offset 340 that may be followed by a "CP" tag
 * naming the page. The last tests show when decode trusts that copy and how the title reads under
 * another locale.
 */
#include "AnsiCodePage.h"
#include "StateRecord.h"

#include <QTest>

#include <bit>
#include <cstring>
#include <limits>

namespace {
// Little-endian readers and writers of our own, so the test does not check the code with itself.
qint32 int32At(const QByteArray& data, int offset)
{
    // Starts from the highest byte, so the byte at offset+3 ends in the top bits. For example, D2
    // 04 00 00 gives 0x04D2 = 1234, and the cast turns F9 FF FF FF into -7.
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data.at(offset + i));
    return static_cast<qint32>(value);
}

// Assembles the eight bytes the same way, then std::bit_cast reinterprets them as the IEEE double
// with those bits, without any numeric conversion.
double doubleAt(const QByteArray& data, int offset)
{
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(data.at(offset + i));
    return std::bit_cast<double>(bits);
}

// Casting to quint32 first keeps the right shifts of negative values well defined; the lowest byte
// is written first.
void putInt32(QByteArray& data, int offset, qint32 value)
{
    const auto bits = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

// The mirror of doubleAt: it writes the double's raw bits, lowest byte first.
void putDouble(QByteArray& data, int offset, double value)
{
    const auto bits = std::bit_cast<quint64>(value);
    for (int i = 0; i < 8; ++i)
        data[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

// Copies raw bytes with no length prefix or terminator, so the caller writes any length byte
// itself. The caller must also keep offset plus size inside data.
void putBytes(QByteArray& data, int offset, const QByteArray& bytes)
{
    std::memcpy(data.data() + offset, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Every field gets a distinct, recognisable value so each offset check below can only pass at the
// right place. The doubles are chosen so exact comparison holds after a round trip.
StateRecord knownJob()
{
    StateRecord record;
    // The title is 20 ASCII characters, so its page-1252 bytes and its UTF-8 copy are the same
    // bytes.
    record.setTitle(QStringLiteral("Report.docx - Writer"), AnsiCodePage(1252));
    record.cnt = 1234;
    record.prevpress = -7;
    record.docSelected = true;
    record.isRunning = false;
    record.isPaused = true;
    record.isFinished = false;
    record.isComplete = false;
    record.docActive = true;
    record.planCnt = 20000;
    record.planTime = 0.0625; // 1:30
    record.currTime = 0;
    record.startTime = 46000.5;
    record.pauseTime = 46000.75;
    record.lastActionTime = 46000.7;
    record.pauseSec = 600;
    record.currSec = 21600;
    record.inactivesec = 3;
    record.language = 1;
    record.mincnt = 17;
    record.tekmin = 349;
    // Includes the largest qint32, so a full 32-bit chart value must survive without clamping.
    record.chart = {0, 12, -3, 2147483647};
    return record;
}
} // namespace

// Each slot is one Qt test; a slot ending in _data supplies named rows that the slot of the same
// name reads with QFETCH.
class TestStateRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesEachFieldAtItsOffset();
    void readsAHandMadeRecord();
    void shortTextLengthsAreClampedToTheirRoom();
    void chartCountIsClamped_data();
    void chartCountIsClamped();
    void longChartKeepsItsFirstValues();
    void chartValuesRoundHalvesToEven_data();
    void chartValuesRoundHalvesToEven();
    void codePageOfLocale_data();
    void codePageOfLocale();
    void codePageConversion();
    void utf8CopyUsedOnlyWhenSound_data();
    void utf8CopyUsedOnlyWhenSound();
    void titleAcrossLocales_data();
    void titleAcrossLocales();
};

void TestStateRecord::writesEachFieldAtItsOffset()
{
    const QByteArray data = StateRecord::encode(knownJob());
    // The size follows from the chart area: values start at 3172 with room for 2049 of them, and
    // 3172 + 2049 * 4 = 11368.
    QCOMPARE(data.size(), 11368);
    // A length byte followed by the bytes, with room up to offset 255.
    QCOMPARE(static_cast<int>(data.at(0)), 20);
    QCOMPARE(data.mid(1, 20), QByteArray("Report.docx - Writer"));
    // setTitle left the second short text, whose length byte sits at 256, empty.
    QCOMPARE(static_cast<int>(data.at(256)), 0);
    QCOMPARE(int32At(data, 268), 1234);
    QCOMPARE(int32At(data, 272), -7);
    // Six one-byte flags in the order docSelected, isRunning, isPaused, isFinished, isComplete,
    // docActive, matching knownJob's true/false pattern.
    QCOMPARE(data.mid(276, 6), QByteArray("\x01\x00\x01\x00\x00\x01", 6));
    QCOMPARE(int32At(data, 284), 20000);
    QCOMPARE(doubleAt(data, 288), 0.0625);
    QCOMPARE(doubleAt(data, 296), 0.0);
    QCOMPARE(doubleAt(data, 304), 46000.5);
    QCOMPARE(doubleAt(data, 312), 46000.75);
    QCOMPARE(doubleAt(data, 320), 46000.7);
    QCOMPARE(int32At(data, 328), 600);
    QCOMPARE(int32At(data, 332), 21600);
    QCOMPARE(int32At(data, 336), 3);
    // The title's UTF-8 copy at the start of the reserved area: tag, length, bytes.
    QCOMPARE(data.mid(340, 4), QByteArray("UTF8"));
    // The copy's length is two bytes, low byte first.
    QCOMPARE(static_cast<int>(data.at(344)) | (static_cast<int>(data.at(345)) << 8), 20);
    QCOMPARE(data.mid(346, 20), QByteArray("Report.docx - Writer"));
    // language, mincnt and tekmin come after the reserved area, followed by the chart count at
    // 3168.
    QCOMPARE(int32At(data, 3156), 1);
    QCOMPARE(int32At(data, 3160), 17);
    QCOMPARE(int32At(data, 3164), 349);
    QCOMPARE(int32At(data, 3168), 4);
    QCOMPARE(int32At(data, 3172), 0);
    QCOMPARE(int32At(data, 3176), 12);
    QCOMPARE(int32At(data, 3180), -3);
    QCOMPARE(int32At(data, 3184), 2147483647);
    // The spare slots and the last byte of the record are there, and empty.
    QCOMPARE(int32At(data, 11364), 0);
}

// Builds a record byte by byte with the helpers above, so decode is checked against the layout
// rather than against encode.
void TestStateRecord::readsAHandMadeRecord()
{
    QByteArray data(11368, '\0');
    data[0] = 5;
    putBytes(data, 1, QByteArray("Hello"));
    // The second short text holds 2 bytes; titleText joins it after the first, giving "Hello!?".
    data[256] = 2;
    putBytes(data, 257, QByteArray("!?"));
    putInt32(data, 268, 42);
    putInt32(data, 272, 9);
    data[276] = 1; // docSelected
    data[278] = 1; // isPaused
    data[281] = 1; // docActive
    putInt32(data, 284, 1800);
    putDouble(data, 288, 0.5);
    putDouble(data, 296, 1.25);
    putDouble(data, 304, 45000.25);
    putDouble(data, 312, 45000.5);
    putDouble(data, 320, 45000.4);
    putInt32(data, 328, 120);
    putInt32(data, 332, 3600);
    putInt32(data, 336, 11);
    putInt32(data, 3156, 0);
    putInt32(data, 3160, 5);
    putInt32(data, 3164, 58);
    putInt32(data, 3168, 3);
    putInt32(data, 3172, 0);
    putInt32(data, 3176, 40);
    putInt32(data, 3180, 38);
    putInt32(data, 3184, 99); // beyond n: not part of the chart

    // The reserved area is left all zero, so no UTF-8 tag is present.
    const std::optional<StateRecord> record = StateRecord::decode(data);
    QVERIFY(record);
    QCOMPARE(record->titleText(AnsiCodePage(1252)), QStringLiteral("Hello!?"));
    QCOMPARE(record->cnt, 42);
    QCOMPARE(record->prevpress, 9);
    QVERIFY(record->docSelected);
    QVERIFY(!record->isRunning);
    QVERIFY(record->isPaused);
    QVERIFY(!record->isFinished);
    QVERIFY(!record->isComplete);
    QVERIFY(record->docActive);
    QCOMPARE(record->planCnt, 1800);
    QCOMPARE(record->planTime, 0.5);
    QCOMPARE(record->currTime, 1.25);
    QCOMPARE(record->startTime, 45000.25);
    QCOMPARE(record->pauseTime, 45000.5);
    QCOMPARE(record->lastActionTime, 45000.4);
    QCOMPARE(record->pauseSec, 120);
    QCOMPARE(record->currSec, 3600);
    QCOMPARE(record->inactivesec, 11);
    // The zero written at 3156 reads back as language 0.
    QCOMPARE(record->language, 0);
    QCOMPARE(record->mincnt, 5);
    QCOMPARE(record->tekmin, 58);
    // Only the first n = 3 values written at 3172 count as the chart.
    QCOMPARE(record->chart, (QList<qint32>{0, 40, 38}));
    // No copy in the reserved area: a file of any reader of the fixed layout.
    QVERIFY(record->titleUtf8.isEmpty());

    // A buffer one byte short is refused, while one with an extra trailing byte still decodes.
    QVERIFY(!StateRecord::decode(data.left(11367)));
    QVERIFY(StateRecord::decode(data + "x"));
}

// The title length of 255 fits its room exactly and is kept; the tail length of 200 exceeds its 10
// bytes and is cut to 10.
void TestStateRecord::shortTextLengthsAreClampedToTheirRoom()
{
    // Every other field reads as filler bytes; only the two lengths are checked.
    QByteArray data(11368, 'A');
    data[0] = static_cast<char>(255);
    data[256] = static_cast<char>(200); // more than the room of 10
    putInt32(data, 3168, 0);
    const std::optional<StateRecord> record = StateRecord::decode(data);
    QVERIFY(record);
    QCOMPARE(record->title.size(), 255);
    QCOMPARE(record->titleTail.size(), 10);
}

// The stored count is limited to 0 through 2049, the number of value slots in the record. The rows
// include the extreme qint32 values.
void TestStateRecord::chartCountIsClamped_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<int>("loaded");
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("lowest") << std::numeric_limits<qint32>::min() << 0;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("full") << 2049 << 2049;
    QTest::newRow("beyond the room") << 2050 << 2049;
    QTest::newRow("highest") << std::numeric_limits<qint32>::max() << 2049;
}

void TestStateRecord::chartCountIsClamped()
{
    QFETCH(qint32, stored);
    QFETCH(int, loaded);
    // Filler 0x01 makes every value slot nonzero, so only the clamped count decides the chart's
    // size.
    QByteArray data(11368, '\x01');
    putInt32(data, 3168, stored);
    const std::optional<StateRecord> record = StateRecord::decode(data);
    QVERIFY(record);
    QCOMPARE(record->chart.size(), loaded);
}

// A chart longer than the room is cut on encode. Here the count becomes 2049, and the last slot at
// 11364 holds index 2048, whose value is 2048.
void TestStateRecord::longChartKeepsItsFirstValues()
{
    StateRecord record;
    for (int i = 0; i < 3000; ++i)
        record.chart.append(i);
    const QByteArray data = StateRecord::encode(record);
    QCOMPARE(data.size(), 11368);
    QCOMPARE(int32At(data, 3168), 2049);
    QCOMPARE(int32At(data, 11364), 2048);
    const std::optional<StateRecord> back = StateRecord::decode(data);
    QVERIFY(back);
    QCOMPARE(back->chart, record.chart.first(2049));
}

// chartValue rounds halves to the even neighbour, saturates beyond the qint32 range and maps NaN
// to 0.
void TestStateRecord::chartValuesRoundHalvesToEven_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<qint32>("stored");
    QTest::newRow("whole") << 7.0 << 7;
    QTest::newRow("half down to even") << 2.5 << 2;
    QTest::newRow("half up to even") << 3.5 << 4;
    QTest::newRow("below half") << 2.49 << 2;
    QTest::newRow("above half") << 2.51 << 3;
    QTest::newRow("negative half") << -2.5 << -2;
    QTest::newRow("zero half") << 0.5 << 0;
    QTest::newRow("too large") << 1e12 << std::numeric_limits<qint32>::max();
    QTest::newRow("too small") << -1e12 << std::numeric_limits<qint32>::min();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestStateRecord::chartValuesRoundHalvesToEven()
{
    QFETCH(double, y);
    QFETCH(qint32, stored);
    QCOMPARE(StateRecord::chartValue(y), stored);
}

// The rows expect the language code to pick the page, with an @latin or @cyrillic modifier
// switching script. C, POSIX, an empty name and languages such as German all give 1252.
void TestStateRecord::codePageOfLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("page");
    QTest::newRow("Russian") << QStringLiteral("ru_RU.UTF-8") << 1251;
    QTest::newRow("Ukrainian") << QStringLiteral("uk_UA.UTF-8") << 1251;
    QTest::newRow("Bulgarian") << QStringLiteral("bg_BG") << 1251;
    QTest::newRow("Serbian") << QStringLiteral("sr_RS.UTF-8") << 1251;
    QTest::newRow("Serbian Latin") << QStringLiteral("sr_RS.UTF-8@latin") << 1250;
    QTest::newRow("Kazakh") << QStringLiteral("kk_KZ.UTF-8") << 1251;
    QTest::newRow("Uzbek") << QStringLiteral("uz_UZ.UTF-8") << 1254;
    QTest::newRow("Uzbek Cyrillic") << QStringLiteral("uz_UZ.UTF-8@cyrillic") << 1251;
    QTest::newRow("Polish") << QStringLiteral("pl_PL.UTF-8") << 1250;
    QTest::newRow("Greek") << QStringLiteral("el_GR.UTF-8") << 1253;
    QTest::newRow("Turkish") << QStringLiteral("tr_TR.UTF-8") << 1254;
    QTest::newRow("Hebrew") << QStringLiteral("he_IL.UTF-8") << 1255;
    QTest::newRow("Arabic") << QStringLiteral("ar_EG.UTF-8") << 1256;
    QTest::newRow("Lithuanian") << QStringLiteral("lt_LT.UTF-8") << 1257;
    QTest::newRow("Vietnamese") << QStringLiteral("vi_VN") << 1258;
    QTest::newRow("Thai") << QStringLiteral("th_TH.UTF-8") << 874;
    QTest::newRow("German") << QStringLiteral("de_DE.UTF-8") << 1252;
    QTest::newRow("C") << QStringLiteral("C.UTF-8") << 1252;
    QTest::newRow("POSIX") << QStringLiteral("POSIX") << 1252;
    QTest::newRow("empty") << QString() << 1252;
}

void TestStateRecord::codePageOfLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, page);
    QCOMPARE(AnsiCodePage::forLocale(locale), page);
}

void TestStateRecord::codePageConversion()
{
    const AnsiCodePage cyrillic(1251);
    // Each character takes one byte in a single-byte page, and decoding returns the same text.
    QCOMPARE(cyrillic.encode(QStringLiteral("Ёж")), QByteArray("\xa8\xe6"));
    QCOMPARE(cyrillic.decode(QByteArray("\xa8\xe6")), QStringLiteral("Ёж"));
    // Characters the page lacks become '?', one per character, also outside the basic plane.
    QCOMPARE(cyrillic.encode(QStringLiteral("a中é😀")), QByteArray("a??\x3f"));
    const AnsiCodePage western(1252);
    // € exists in page 1252 but Ж does not, so it becomes '?'.
    QCOMPARE(western.encode(QStringLiteral("é€Ж")), QByteArray("\xe9\x80?"));
    QCOMPARE(western.decode(QByteArray("\xe9\x80")), QStringLiteral("é€"));
    // A byte the page leaves undefined.
    QCOMPARE(western.decode(QByteArray("\x81")), QString(QChar(0xfffd)));
    QCOMPARE(AnsiCodePage(1253).decode(QByteArray("\xe1")), QStringLiteral("α"));
    QCOMPARE(AnsiCodePage(874).decode(QByteArray("\xa1")), QStringLiteral("ก"));
    QCOMPARE(AnsiCodePage(1258).encode(QStringLiteral("Đ")), QByteArray("\xd0"));
    // Not a single-byte Windows page: the Western one.
    QCOMPARE(AnsiCodePage(936).codePage(), 1252);
}

void TestStateRecord::utf8CopyUsedOnlyWhenSound_data()
{
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<QString>("title");
    const QString chinese = QStringLiteral("翻译报告.docx - 编辑器");
    const QString questions = QStringLiteral("????.docx - ???");
    QTest::newRow("sound") << chinese.toUtf8() << chinese;
    QByteArray broken = chinese.toUtf8();
    // Replacing the second byte of the first character's three-byte sequence makes the copy
    // invalid UTF-8.
    broken[1] = 'x';
    QTest::newRow("not UTF-8") << broken << questions;
    QTest::newRow("another title") << QStringLiteral("其他.docx - 编辑器").toUtf8() << questions;
    QTest::newRow("none") << QByteArray() << questions;
}

void TestStateRecord::utf8CopyUsedOnlyWhenSound()
{
    QFETCH(QByteArray, copy);
    QFETCH(QString, title);
    const AnsiCodePage codePage(1251);
    StateRecord record;
    // Page 1251 lacks the Chinese characters, so each becomes '?'. The row's copy then replaces
    // the one setTitle made.
    record.setTitle(QStringLiteral("翻译报告.docx - 编辑器"), codePage);
    QCOMPARE(record.title, QByteArray("????.docx - ???"));
    record.titleUtf8 = copy;
    const std::optional<StateRecord> back = StateRecord::decode(StateRecord::encode(record));
    QVERIFY(back);
    QCOMPARE(back->titleText(codePage), title);
}

// With the page stored, the title reads correctly under any loading locale. Without it, the copy
// is judged in the loader's page, and under 1252 the Cyrillic bytes read as the Latin text given
// in the last row.
void TestStateRecord::titleAcrossLocales_data()
{
    QTest::addColumn<int>("savedIn");
    QTest::addColumn<int>("loadedIn");
    QTest::addColumn<bool>("pageStored"); // false: a file of the earlier form, the copy without its page
    QTest::addColumn<QString>("title");
    const QString cyrillic = QStringLiteral("Перевод.docx");
    QTest::newRow("Cyrillic saved and loaded under Cyrillic") << 1251 << 1251 << true << cyrillic;
    QTest::newRow("Cyrillic saved under Cyrillic, loaded under Western") << 1251 << 1252 << true << cyrillic;
    QTest::newRow("Cyrillic saved under Cyrillic, loaded under Greek") << 1251 << 1253 << true << cyrillic;
    QTest::newRow("Chinese saved under Western, loaded under Cyrillic")
        << 1252 << 1251 << true << QStringLiteral("翻译报告.docx - 编辑器");
    // The earlier form is read as before: the copy counts when it matches in the page of the loading locale.
    QTest::newRow("earlier file, same locale") << 1251 << 1251 << false << cyrillic;
    QTest::newRow("earlier file, other locale") << 1251 << 1252 << false << QStringLiteral("Ïåðåâîä.docx");
}

void TestStateRecord::titleAcrossLocales()
{
    QFETCH(int, savedIn);
    QFETCH(int, loadedIn);
    QFETCH(bool, pageStored);
    QFETCH(QString, title);
    // The last row's expected text is the mis-read form, which starts with U+00CF; the title
    // actually saved is the Cyrillic one.
    const QString chosen = title.startsWith(QChar(0x00cf)) ? QStringLiteral("Перевод.docx") : title;
    StateRecord record;
    record.setTitle(chosen, AnsiCodePage(savedIn));
    QCOMPARE(record.titleCodePage, savedIn);
    // A zero page makes encode leave the four bytes after the copy empty, as in a file of the
    // earlier form.
    if (!pageStored)
        record.titleCodePage = 0;
    const QByteArray bytes = StateRecord::encode(record);
    QCOMPARE(bytes.size(), StateRecord::size);
    // The 6 skips the four-byte tag and two-byte length. For "Перевод.docx" the copy is 7 * 2 + 5
    // = 19 bytes, so the page tag starts at Reserved + 25.
    const int after = StateRecord::Reserved + 6 + static_cast<int>(record.titleUtf8.size());
    // The page follows "CP" as two bytes, low byte first. For 1251 = 0x04E3 that is E3 then 04.
    QCOMPARE(bytes.mid(after, 4),
             pageStored ? QByteArray("CP") + static_cast<char>(savedIn & 0xff) + static_cast<char>(savedIn >> 8)
                        : QByteArray(4, '\0'));
    const std::optional<StateRecord> back = StateRecord::decode(bytes);
    QVERIFY(back);
    // A file without the tag decodes with page 0, which makes titleText use the earlier rule.
    QCOMPARE(back->titleCodePage, pageStored ? savedIn : 0);
    QCOMPARE(back->titleText(AnsiCodePage(loadedIn)), title);
}

QTEST_GUILESS_MAIN(TestStateRecord)
#include "TestStateRecord.moc"
