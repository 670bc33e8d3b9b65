#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// An in-memory table: typed fields, records in the order they were appended, one current record, and an
// edit buffer that post() commits. Every field starts null. Texts are cut to the field size in characters.
class MemTable : public QObject
{
    Q_OBJECT

public:
    enum class FieldKind
    {
        Text = 1,
        Integer = 2,
        Boolean = 3,
    };
    struct Field
    {
        QString name;
        FieldKind kind;
        int size; // characters for texts, else 0
    };
    enum class State
    {
        Browse,
        Edit,
        Insert,
    };
    // Null fields are invalid QVariants; set ones hold QString, qint32 or bool by kind.
    using Record = QList<QVariant>;

    explicit MemTable(const QList<Field>& fields, QObject* parent = nullptr);

    const QList<Field>& fields() const { return schema; }
    int fieldIndex(const QString& name) const;

    int recordCount() const { return static_cast<int>(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // The current record's index, -1 on an empty table.
    int recNo() const { return current; }
    // Moves to a record; out-of-range rows are ignored. Ends an edit by cancelling it.
    void setRecNo(int row);
    // True once next() has been called on the last record (or on an empty table).
    bool eof() const { return atEnd; }
    void first();
    void next();
    State state() const { return mode; }

    // Starts a new blank record at the end; post() adds it and makes it current.
    void append();
    // Starts editing the current record; does nothing on an empty table.
    void edit();
    void post();
    void cancel();
    // Deletes the current record; the one after it becomes current, or the new last one.
    void deleteRecord();
    void emptyDataSet();

    // The current record's field, from the edit buffer while editing; null when there is no record.
    QVariant fieldValue(const QString& name) const;
    // Sets a field of the edit buffer (append() or edit() first); converts to the field's kind.
    void setFieldValue(const QString& name, const QVariant& value);

    const Record& record(int row) const { return rows.at(row); }
    // Every posted record; a copy shares the data until either side changes, so a save can take it whole.
    const QList<Record>& records() const { return rows; }
    QVariant value(int row, int field) const { return rows.at(row).at(field); }
    // Replaces the whole content, as loading a file does; each record is normalised to the schema.
    void setRecords(const QList<Record>& records);

    // A text cut to at most size UTF-16 units, never between the halves of a surrogate pair.
    static QString cutText(const QString& text, int size);
    QVariant normalised(int field, const QVariant& value) const;

Q_SIGNALS:
    void aboutToReset();
    void reset();
    void aboutToInsert(int row);
    void inserted(int row);
    void aboutToRemove(int row);
    void removed(int row);
    void changed(int row);
    void currentChanged(int row);

private:
    Record blankRecord() const;
    void setCurrent(int row);

    QList<Field> schema;
    QList<Record> rows;
    Record buffer;
    State mode = State::Browse;
    int current = -1;
    bool atEnd = true;
};
