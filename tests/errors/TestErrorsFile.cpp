/*
 * Tests how ErrorsFile saves and loads the error list. The checks cover a round trip of every
 * field kind, including nulls and long Unicode texts, and owner-only permissions on the saved
 * file. They also cover files written with a smaller text size, refusal of damaged or truncated
 * data, and a full disk that leaves the previous file in place. init runs before each test
 * function and gives it a fresh temporary directory, so no test sees another's file. Damage cases
 * edit the bytes from encode and reseal the trailing 4-byte checksum, so that only the targeted
 * part is wrong. A refused load must leave the table empty and in Browse state.
 */
#include "ErrorsFile.h"
#include "MemTable.h"
#include "Tdm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and every byte was written.
bool writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A list that uses every field kind, nulls, and long Unicode texts.
void fillSample(MemTable& errors)
{
    const QString chinese = QStringLiteral("翻译错误");
    // 1996 units, plus 2 for the emoji and 2 Chinese characters, make exactly 2000 UTF-16 units,
    // with a surrogate pair near the end.
    const QString longText = QString(1996, QChar(0x0416)) + QString::fromUtf8("\xF0\x9F\x98\x80") + chinese.left(2);
    errors.append();
    errors.setFieldValue(QStringLiteral("Source"), longText);
    errors.setFieldValue(QStringLiteral("Text"), QStringLiteral("перевод <b>x</b>\t\r\n\u0001"));
    errors.setFieldValue(QStringLiteral("EditText"), QString());
    errors.setFieldValue(QStringLiteral("TypeErr"), 7);
    errors.setFieldValue(QStringLiteral("Severity"), 4);
    errors.setFieldValue(QStringLiteral("Repeat"), true);
    errors.setFieldValue(QStringLiteral("Comment"), chinese);
    errors.setFieldValue(QStringLiteral("TypeErrStr"), QStringLiteral("Omissions"));
    errors.setFieldValue(QStringLiteral("SeverityStr"), QStringLiteral("Minor"));
    errors.setFieldValue(QStringLiteral("RepeatStr"), QStringLiteral("Yes"));
    errors.post();
    // Only some fields set: the rest stay null.
    errors.append();
    // A negative id outside the catalogue must round-trip unchanged.
    errors.setFieldValue(QStringLiteral("TypeErr"), -5);
    errors.setFieldValue(QStringLiteral("Repeat"), false);
    errors.post();
    // The third record has every field null.
    errors.append();
    errors.post();
}
} // namespace

class TestErrorsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Replacing the pointer deletes the previous test's directory together with its contents.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        path = dir->filePath(QStringLiteral("errors.dat"));
    }

    void roundTrip()
    {
        Tdm saved;
        saved.createTables();
        fillSample(*saved.cdsErrors);
        QCOMPARE(ErrorsFile::save(*saved.cdsErrors, path), QString());
        // Only the owner reads the list.
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);

        Tdm loaded;
        loaded.createTables();
        QVERIFY(ErrorsFile::load(*loaded.cdsErrors, path));
        QCOMPARE(loaded.cdsErrors->recordCount(), 3);
        for (int row = 0; row < 3; ++row) {
            for (int field = 0; field < 10; ++field) {
                const QVariant a = saved.cdsErrors->value(row, field);
                const QVariant b = loaded.cdsErrors->value(row, field);
                // A null field must come back null, not as an empty or zero value of the field's
                // type.
                QCOMPARE(b.isValid(), a.isValid());
                QCOMPARE(b, a);
            }
        }
        // The 2000 units computed in fillSample survive whole.
        QCOMPARE(loaded.cdsErrors->value(0, 0).toString().size(), 2000);
        // Index 5 is Repeat: false in the second record and null in the third.
        QCOMPARE(loaded.cdsErrors->value(1, 5), QVariant(false));
        QVERIFY(!loaded.cdsErrors->value(2, 5).isValid());
    }

    void textSizeOfTheFile_data()
    {
        QTest::addColumn<int>("fileTextSize");
        QTest::addColumn<bool>("loads");
        QTest::newRow("2000, as files were written before") << 2000 << true;
        QTest::newRow("ours") << int(Tdm::textSize) << true;
        // A file with larger texts than ours is refused, and the list stays empty.
        QTest::newRow("larger than ours") << int(Tdm::textSize) + 1 << false;
    }

    // Texts are no longer cut at 2000 characters; the lists saved while they were still load.
    void textSizeOfTheFile()
    {
        QFETCH(int, fileTextSize);
        QFETCH(bool, loads);
        Tdm dm;
        dm.createTables();
        QList<MemTable::Field> fields = dm.cdsErrors->fields();
        for (MemTable::Field& field : fields) {
            // Only the text fields take the file's size, giving a table shaped like one written
            // earlier.
            if (field.size == Tdm::textSize)
                field.size = fileTextSize;
        }
        MemTable earlier(fields);
        fillSample(earlier);
        QCOMPARE(ErrorsFile::save(earlier, path), QString());
        QCOMPARE(ErrorsFile::load(*dm.cdsErrors, path), loads);
        QCOMPARE(dm.cdsErrors->recordCount(), loads ? 3 : 0);
        if (loads)
            QCOMPARE(dm.cdsErrors->value(0, 0), earlier.value(0, 0));
    }

    void emptyList()
    {
        Tdm dm;
        dm.createTables();
        // Even an empty list writes a file.
        QCOMPARE(ErrorsFile::save(*dm.cdsErrors, path), QString());
        QVERIFY(QFile::exists(path));
        QVERIFY(ErrorsFile::load(*dm.cdsErrors, path));
        QVERIFY(dm.cdsErrors->isEmpty());
        // A 0-byte file is an empty list too.
        QVERIFY(writeAll(path, QByteArray()));
        QVERIFY(ErrorsFile::load(*dm.cdsErrors, path));
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("truncated by one byte") << QStringLiteral("truncate1");
        QTest::newRow("truncated to half") << QStringLiteral("half");
        QTest::newRow("one bit flipped") << QStringLiteral("flip");
        QTest::newRow("future version") << QStringLiteral("version");
        QTest::newRow("text length past the end") << QStringLiteral("length");
        QTest::newRow("other schema") << QStringLiteral("schema");
        QTest::newRow("garbage") << QStringLiteral("garbage");
    }

    void damagedFiles()
    {
        QFETCH(QString, damage);
        Tdm dm;
        dm.createTables();
        fillSample(*dm.cdsErrors);
        QByteArray data = ErrorsFile::encode(*dm.cdsErrors);
        // Re-seal after a change, so that only the checked field is wrong.
        auto reseal = [&data] {
            const qsizetype body = data.size() - 4;
            qToLittleEndian(ErrorsFile::checksum(data.constData(), body), data.data() + body);
        };
        if (damage == QLatin1String("truncate1")) {
            data.chop(1);
        } else if (damage == QLatin1String("half")) {
            data.truncate(data.size() / 2);
        } else if (damage == QLatin1String("flip")) {
            // Flips one bit a third of the way in, with no reseal, so the checksum has to catch
            // it.
            data[data.size() / 3] = static_cast<char>(data.at(data.size() / 3) ^ 0x10);
        } else if (damage == QLatin1String("version")) {
            // Writes the next version, as a 16-bit little-endian value, at byte offset 8.
            qToLittleEndian<quint16>(ErrorsFile::version + 1, data.data() + 8);
            reseal();
        } else if (damage == QLatin1String("length")) {
            // The first record's Source length, just after the schema and the record count.
            const qsizetype at = data.indexOf(QByteArray("RepeatStr")) + 9 + 4 + 1;
            qToLittleEndian<quint32>(0x7FFFFFF0u, data.data() + at);
            reseal();
        } else if (damage == QLatin1String("schema")) {
            // The replacement name has the same length, so every offset stays the same and only
            // the schema differs.
            data.replace(QByteArray("Comment"), QByteArray("Commenu"));
            reseal();
        } else if (damage == QLatin1String("garbage")) {
            data = QByteArray(5000, '\xA5');
        }
        if (damage != QLatin1String("missing"))
            QVERIFY(writeAll(path, data));

        Tdm loaded;
        loaded.createTables();
        // A record added before the load shows that a refused load clears what was there.
        loaded.cdsErrors->append();
        loaded.cdsErrors->post();
        QVERIFY(!ErrorsFile::load(*loaded.cdsErrors, path));
        QVERIFY(loaded.cdsErrors->isEmpty());
        QCOMPARE(loaded.cdsErrors->state(), MemTable::State::Browse);

        // The list stays usable and the next save replaces the file with a sound one.
        loaded.cdsErrors->append();
        loaded.cdsErrors->setFieldValue(QStringLiteral("Source"), QStringLiteral("after"));
        loaded.cdsErrors->post();
        // The save after a refused load must succeed and write a file that loads back with one
        // record.
        QCOMPARE(ErrorsFile::save(*loaded.cdsErrors, path), QString());
        Tdm again;
        again.createTables();
        QVERIFY(ErrorsFile::load(*again.cdsErrors, path));
        QCOMPARE(again.cdsErrors->recordCount(), 1);
    }

    void everyTruncationRefused()
    {
        Tdm dm;
        dm.createTables();
        fillSample(*dm.cdsErrors);
        const QByteArray data = ErrorsFile::encode(*dm.cdsErrors);
        // Prefixes of 0, 97, 194 and so on bytes, each shorter than the whole data, must all be
        // refused.
        for (qsizetype size = 0; size < data.size(); size += 97)
            QVERIFY(!ErrorsFile::decode(data.left(size), *dm.cdsErrors, nullptr));
        // The full data decodes, so the refusals come from the cut alone.
        QVERIFY(ErrorsFile::decode(data, *dm.cdsErrors, nullptr));
    }

    void fullDiskKeepsOldFile()
    {
        QDir().mkpath(dir->filePath(QStringLiteral("small")));
        const QString mountPoint = dir->filePath(QStringLiteral("small"));
        // Needs permission to mount. Otherwise the test is skipped.
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mountPoint})
            != 0)
            QSKIP("a small tmpfs cannot be mounted here (needs root)");
        const QString target = mountPoint + QStringLiteral("/errors.dat");

        Tdm dm;
        dm.createTables();
        fillSample(*dm.cdsErrors);
        QCOMPARE(ErrorsFile::save(*dm.cdsErrors, target), QString());
        const QByteArray before = readAll(target);

        // Far more than the 64 KiB the disk holds.
        for (int i = 0; i < 40; ++i) {
            dm.cdsErrors->append();
            dm.cdsErrors->setFieldValue(QStringLiteral("Source"), QString(2000, QChar(0x4E2D)));
            dm.cdsErrors->post();
        }
        const QString error = ErrorsFile::save(*dm.cdsErrors, target);
        // sync flushes writes, so the read below sees what actually reached the tmpfs.
        QProcess::execute(QStringLiteral("sync"), {});
        const QByteArray after = readAll(target);
        // The files are listed, hidden ones included, before unmounting. Checks run only after
        // umount, so a failing QVERIFY, which returns at once, cannot leave the tmpfs mounted.
        const QStringList left = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
        QProcess::execute(QStringLiteral("umount"), {mountPoint});

        QVERIFY(!error.isEmpty());
        QCOMPARE(after, before);
        // No temporary file is left behind to fill the disk.
        QCOMPARE(left, QStringList(QStringLiteral("errors.dat")));
    }

private:
    // Recreated by init for each test function. path points into it.
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

QTEST_GUILESS_MAIN(TestErrorsFile)
#include "TestErrorsFile.moc"
