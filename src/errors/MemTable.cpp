/*
 * Keeps posted records in rows and a pending record in buffer, with mode deciding whether
 * fieldValue and setFieldValue use the buffer or the current row. Navigation cancels a pending
 * edit, except next(), which posts it. Each change to rows is bracketed by an about-to and an
 * after signal so a view can follow it. Every value that enters goes through normalised.
 */
#include "MemTable.h"

MemTable::MemTable(const QList<Field>& fields, QObject* parent)
    : QObject(parent)
    , schema(fields)
{
}

// Linear search for an exact name; -1 when absent, which callers treat as "no such field".
int MemTable::fieldIndex(const QString& name) const
{
    for (qsizetype i = 0; i < schema.size(); ++i) {
        if (schema.at(i).name == name)
            return static_cast<int>(i);
    }
    return -1;
}

MemTable::Record MemTable::blankRecord() const
{
    return Record(schema.size());
}

// atEnd is recomputed on every call, even when the row does not change, so any move clears eof on
// a non-empty table. currentChanged fires only on a real change.
void MemTable::setCurrent(int row)
{
    atEnd = rows.isEmpty();
    if (current == row)
        return;
    current = row;
    Q_EMIT currentChanged(current);
}

void MemTable::setRecNo(int row)
{
    if (row < 0 || row >= recordCount())
        return;
    if (mode != State::Browse)
        cancel();
    setCurrent(row);
}

void MemTable::first()
{
    if (mode != State::Browse)
        cancel();
    setCurrent(rows.isEmpty() ? -1 : 0);
}

// On the last record current stays put and only eof turns true.
void MemTable::next()
{
    if (mode != State::Browse)
        post();
    if (current + 1 < recordCount())
        setCurrent(current + 1);
    else
        atEnd = true;
}

void MemTable::append()
{
    if (mode != State::Browse)
        cancel();
    buffer = blankRecord();
    mode = State::Insert;
}

void MemTable::edit()
{
    // A second edit() while already editing or inserting is ignored, so it cannot overwrite the
    // buffer.
    if (mode != State::Browse || current < 0)
        return;
    buffer = rows.at(current);
    mode = State::Edit;
}

void MemTable::post()
{
    if (mode == State::Insert) {
        const int row = recordCount();
        // The mode goes back to Browse before the signals, so slots that read fieldValue see rows,
        // not the buffer.
        mode = State::Browse;
        Q_EMIT aboutToInsert(row);
        rows.append(buffer);
        Q_EMIT inserted(row);
        setCurrent(row);
    } else if (mode == State::Edit) {
        mode = State::Browse;
        rows[current] = buffer;
        Q_EMIT changed(current);
    }
    buffer.clear();
}

void MemTable::cancel()
{
    mode = State::Browse;
    buffer.clear();
}

void MemTable::deleteRecord()
{
    if (mode != State::Browse)
        cancel();
    if (current < 0)
        return;
    const int row = current;
    Q_EMIT aboutToRemove(row);
    rows.removeAt(row);
    Q_EMIT removed(row);
    // The same index now holds the next record; past the end, the new last one.
    current = -1;
    setCurrent(rows.isEmpty() ? -1 : qMin(row, recordCount() - 1));
}

void MemTable::emptyDataSet()
{
    setRecords({});
}

QVariant MemTable::fieldValue(const QString& name) const
{
    const int field = fieldIndex(name);
    if (field < 0)
        return {};
    // While editing or inserting, reads come from the buffer, including unposted values.
    if (mode != State::Browse)
        return buffer.at(field);
    if (current < 0)
        return {};
    return rows.at(current).at(field);
}

void MemTable::setFieldValue(const QString& name, const QVariant& value)
{
    const int field = fieldIndex(name);
    // Ignored in Browse mode and for unknown names.
    if (field < 0 || mode == State::Browse)
        return;
    buffer[field] = normalised(field, value);
}

// Null or invalid gives null; an integer that does not convert also gives null, so "42" becomes 42
// and "abc" becomes null.
QVariant MemTable::normalised(int field, const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const Field& def = schema.at(field);
    switch (def.kind) {
    case FieldKind::Text:
        return cutText(value.toString(), def.size);
    case FieldKind::Integer: {
        bool ok = false;
        const qint32 number = value.toInt(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case FieldKind::Boolean:
        return value.toBool();
    }
    return {};
}

void MemTable::setRecords(const QList<Record>& records)
{
    Q_EMIT aboutToReset();
    cancel();
    rows.clear();
    rows.reserve(records.size());
    // Extra values in a source record are dropped and missing ones stay null; the table then sits
    // on its first record, and both reset and currentChanged always fire.
    for (const Record& source : records) {
        Record record = blankRecord();
        for (qsizetype i = 0; i < record.size() && i < source.size(); ++i)
            record[i] = normalised(static_cast<int>(i), source.at(i));
        rows.append(record);
    }
    current = rows.isEmpty() ? -1 : 0;
    atEnd = rows.isEmpty();
    Q_EMIT reset();
    Q_EMIT currentChanged(current);
}

QString MemTable::cutText(const QString& text, int size)
{
    if (text.size() <= size)
        return text;
    qsizetype length = size;
    // Keep a pair whole or drop it whole.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}
